package com.pincut.test;

// The platform's vibrator service as getSystemService("vibrator") hands it out.
public class HostVibrator {
  public void cancel() { Calls.enter("cancel"); }
}
