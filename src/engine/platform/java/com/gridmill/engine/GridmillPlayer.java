package com.gridmill.engine;

import android.app.Activity;

/**
 * The engine's side in Java. The activity the game runs in stores itself here before the game starts, and
 * Java code (the ad SDK, its threads) answers the game through SendMessage, which the engine binds when the
 * activity hands it the JNI environment.
 */
public final class GridmillPlayer {
    /** The activity the game runs in; set on the activity's thread, read on the game's. */
    public static volatile Activity currentActivity;

    private GridmillPlayer() {}

    /** Queues text for the method methodName of the game object objectName; safe from any thread. */
    public static native void SendMessage(String objectName, String methodName, String text);
}
