package com.gridmill.test;

import android.app.Activity;

/**
 * An HMS build's activity: the SDK's static methods sit on the activity's own class. This one carries only
 * the two the tests call, so any other is a missing method.
 */
public final class HmsActivity extends Activity {
    public static void FetchConfig() {
        SdkScript.record("FetchConfig", "HMS FetchConfig()");
    }

    public static void ShowInterstitial(String type) {
        SdkScript.record("ShowInterstitial", "HMS ShowInterstitial(" + type + ")");
    }

    /** Makes a new HMS activity the current one. */
    public static void install() {
        com.gridmill.engine.GridmillPlayer.currentActivity = new HmsActivity();
    }
}
