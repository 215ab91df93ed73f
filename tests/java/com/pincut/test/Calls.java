package com.pincut.test;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

// What the host side was asked, in order, and how it is told to misbehave.
public final class Calls {
  private static final List<String> calls = new ArrayList<>();
  private static final Map<String, String> failures = new HashMap<>();

  private Calls() {}

  public static synchronized void reset() {
    calls.clear();
    failures.clear();
  }

  // One line per call: name(arguments), texts quoted.
  public static synchronized String take() {
    String all = String.join("\n", calls);
    calls.clear();
    return all;
  }

  // The next calls of `method` throw an IllegalStateException with `message`.
  public static synchronized void fail(String method, String message) {
    failures.put(method, message);
  }

  public static void enter(String method, Object... args) {
    StringBuilder line = new StringBuilder(method).append('(');
    for (int i = 0; i < args.length; ++i) {
      if (i > 0) line.append(',');
      Object a = args[i];
      if (a instanceof String) {
        line.append('"').append(a).append('"');
      } else if (a instanceof long[]) {
        long[] values = (long[]) a;
        line.append('[');
        for (int k = 0; k < values.length; ++k) line.append(k > 0 ? "," : "").append(values[k]);
        line.append(']');
      } else {
        line.append(a);
      }
    }
    line.append(')');
    String message;
    synchronized (Calls.class) {
      calls.add(line.toString());
      message = failures.get(method);
    }
    if (message != null) throw new IllegalStateException(message);
  }
}
