package android.app;

/** Stands in for Android's activity class, which a desktop JDK lacks; the bridge only passes it around. */
public class Activity {}
