package com.gridmill.test;

import android.app.Activity;
import com.gridmill.engine.GridmillPlayer;

/** The host activity of the JVM tests; its name tells two activities apart. */
public final class HostActivity extends Activity {
    private final String name;

    public HostActivity(String name) {
        this.name = name;
    }

    @Override
    public String toString() {
        return name;
    }

    /** Puts a new activity of that name in the player's field, or none for an empty name. */
    public static void install(String name) {
        GridmillPlayer.currentActivity = name.isEmpty() ? null : new HostActivity(name);
    }
}
