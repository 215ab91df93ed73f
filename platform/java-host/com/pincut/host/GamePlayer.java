package com.pincut.host;

// The player class a host app compiles into its build: the game's library
// finds it by this name when it is loaded, keeps its class loader, reads the
// host activity from currentActivity and binds the two natives.
public class GamePlayer {
  // The activity whose methods the game calls by name (ads, analytics,
  // vibration). Set it before run.
  public static Object currentActivity;

  // How the host answers the game: a message to a scene object, such as
  // ("SDKManager", "OnShowVideoSuccessed", id). Any thread may call it.
  public static native void sendMessage(String object, String method, String argument);

  // Plays the game on the calling thread with pincut's command-line flags until
  // it ends; returns the program's exit code.
  public static native int run(String[] args);
}
