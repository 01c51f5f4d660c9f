package com.brivo.general.ad;

import com.gridmill.test.SdkScript;

/** Stands in for the ad, analytics and remote-config SDK: its thirteen static methods, recorded. */
public final class AdSDK {
    private AdSDK() {}

    public static void FetchConfig() {
        SdkScript.record("FetchConfig", "FetchConfig()");
        SdkScript.answerLater("AfterFetchConfig", "success");
    }

    public static void ShowBanner(String pos) {
        SdkScript.record("ShowBanner", "ShowBanner(" + pos + ")");
    }

    public static void CloseBanner() {
        SdkScript.record("CloseBanner", "CloseBanner()");
    }

    public static void ShowInterstitial(String type) {
        SdkScript.record("ShowInterstitial", "ShowInterstitial(" + type + ")");
        SdkScript.answerNow("AfterPlayInterstitial", type);
    }

    public static boolean isVideoLoaded() {
        SdkScript.record("isVideoLoaded", "isVideoLoaded()");
        return SdkScript.videoLoaded();
    }

    public static void ShowVideo() {
        SdkScript.record("ShowVideo", "ShowVideo()");
        SdkScript.answerLater("AfterPlayVideo", SdkScript.videoOutcome());
    }

    public static void LogEvent(String name) {
        SdkScript.record("LogEvent", "LogEvent(" + name + ")");
    }

    public static void LogEvent(String name, String json, int stageType) {
        SdkScript.record("LogEvent", "LogEvent(" + name + ", " + json + ", " + stageType + ")");
    }

    public static String GetOnlineValue(String key) {
        SdkScript.record("GetOnlineValue", "GetOnlineValue(" + key + ")");
        return SdkScript.onlineValue(key);
    }

    public static void PhoneShake(int millisecond) {
        SdkScript.record("PhoneShake", "PhoneShake(" + millisecond + ")");
    }

    public static void SetConfigVersion(String version) {
        SdkScript.record("SetConfigVersion", "SetConfigVersion(" + version + ")");
    }

    public static void showSplash() {
        SdkScript.record("showSplash", "showSplash()");
    }

    public static void showGooglePlayAssess() {
        SdkScript.record("showGooglePlayAssess", "showGooglePlayAssess()");
    }
}
