package com.gridmill.test;

import com.gridmill.engine.GridmillPlayer;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * What the stand-in SDK and device utility record and how they answer, set by the tests through the bridge.
 * Answers that a real SDK sends later are sent from threads of their own, which awaitAnswers waits for.
 */
public final class SdkScript {
    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, String> onlineValues = new HashMap<>();
    private static final List<Thread> answering = new ArrayList<>();
    private static String videoOutcome = "success";
    private static boolean videoLoaded = true;
    private static String failing = "";
    private static String network = "online";

    private SdkScript() {}

    /** Records a call, and throws when the tests asked that method to fail. */
    public static synchronized void record(String method, String call) {
        calls.add(call);
        if (method.equals(failing)) {
            failing = "";
            throw new IllegalStateException("the SDK failed in " + method);
        }
    }

    /** Every call since the last take, one a line, and forgets them. */
    public static synchronized String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    public static synchronized void reset() {
        calls.clear();
        onlineValues.clear();
        videoOutcome = "success";
        videoLoaded = true;
        failing = "";
        network = "online";
    }

    /** The next call of that method throws. */
    public static synchronized void failNext(String method) {
        failing = method;
    }

    public static synchronized void setVideoOutcome(String outcome) {
        videoOutcome = outcome;
    }

    public static synchronized void setVideoLoaded(boolean loaded) {
        videoLoaded = loaded;
    }

    public static synchronized void setOnlineValue(String key, String value) {
        onlineValues.put(key, value);
    }

    /** "online", "offline", or "throw" for a device utility that fails. */
    public static synchronized void setNetwork(String state) {
        network = state;
    }

    public static synchronized String videoOutcome() {
        return videoOutcome;
    }

    public static synchronized boolean videoLoaded() {
        return videoLoaded;
    }

    public static synchronized String onlineValue(String key) {
        return onlineValues.get(key);
    }

    public static synchronized String network() {
        return network;
    }

    /** Answers the game at once, on the calling thread. */
    public static void answerNow(String method, String text) {
        GridmillPlayer.SendMessage("AdManager", method, text);
    }

    /** Answers the game from a new thread, as an SDK does when its work is done. */
    public static synchronized void answerLater(String method, String text) {
        Thread thread = new Thread(() -> GridmillPlayer.SendMessage("AdManager", method, text));
        answering.add(thread);
        thread.start();
    }

    /** Returns once every answer sent from another thread has been handed to the game. */
    public static void awaitAnswers() throws InterruptedException {
        List<Thread> threads;
        synchronized (SdkScript.class) {
            threads = new ArrayList<>(answering);
            answering.clear();
        }
        for (Thread thread : threads) {
            thread.join();
        }
    }
}
