package demo.sample;

import java.util.List;

/**
 * A sample class.
 */
@Deprecated
public final class Sample extends Object implements Runnable {
    private static final long MASK = 0xFFL;
    private int count = 0_17;
    private double ratio = 2.5e3d;
    private char letter = '\u0041';
    private String text = "line \"one\"\n";
    private String block = """
        a text block "quoted"
        """;

    @Override
    public void run() {
        for (int i = 0; i < 10; i++) {
            count += i; // running total
        }
        List<String> names = null;
    }
}
