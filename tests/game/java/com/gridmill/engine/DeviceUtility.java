package com.gridmill.engine;

import android.app.Activity;
import com.gridmill.test.SdkScript;

/**
 * Stands in for the host's device utility: answers as the tests script it, recording which activity it was
 * asked about.
 */
public final class DeviceUtility {
    private DeviceUtility() {}

    public static boolean isNetworkAvailable(Activity activity) {
        SdkScript.record("isNetworkAvailable", "isNetworkAvailable(" + activity + ")");
        String state = SdkScript.network();
        if (state.equals("throw")) {
            throw new SecurityException("no permission to read the network state");
        }
        return state.equals("online");
    }
}
