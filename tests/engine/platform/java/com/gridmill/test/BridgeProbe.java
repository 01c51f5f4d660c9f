package com.gridmill.test;

import android.app.Activity;
import com.gridmill.engine.GridmillPlayer;

/** Static methods that exercise each kind of argument, answer and failure the bridge carries. */
public final class BridgeProbe {
    private BridgeProbe() {}

    public static String echo(String text) {
        return text;
    }

    /** Half of a surrogate pair, as a broken Java string may hold. */
    public static String halfPair() {
        return "a\uD83Db";
    }

    public static String nothing() {
        return null;
    }

    public static int twice(int value) {
        return value * 2;
    }

    public static boolean negate(boolean value) {
        return !value;
    }

    public static long tooWide() {
        return 1L;
    }

    public static String nameOf(Activity activity) {
        return activity == null ? "none" : activity.toString();
    }

    public static String lengthOf(String text) {
        return Integer.toString(text.length());
    }

    public static void fail(String message) {
        throw new IllegalStateException(message);
    }

    public static void answer(String objectName, String methodName, String text) {
        GridmillPlayer.SendMessage(objectName, methodName, text);
    }

    /** Each of `threads` threads sends `each` numbered answers "thread:number"; returns when all are sent. */
    public static void answerFromThreads(int threads, int each) throws InterruptedException {
        Thread[] senders = new Thread[threads];
        for (int t = 0; t < threads; ++t) {
            final int thread = t;
            senders[t] = new Thread(() -> {
                for (int i = 0; i < each; ++i) {
                    GridmillPlayer.SendMessage("Target", "Count", thread + ":" + i);
                }
            });
            senders[t].start();
        }
        for (Thread sender : senders) {
            sender.join();
        }
    }
}
