#pragma once

/// Cleans the texts that devices and the firmware supply.
class StringUtils {
public:
    /// Copies at most `count` bytes, stopping after a NUL. Control characters and bytes outside
    /// ASCII become "?", trailing blanks become NULs. A text that fills all `count` bytes is not
    /// terminated, so give it a cleared area that is one byte larger.
    static void safeASCIICopy(void* destination, const void* source, int count);

    // These remove blanks, control characters and bytes outside ASCII, and leave NULs in the bytes
    // that the text no longer uses.
    static void trim_right(char* text);
    static void trim_left(char* text);
    static void trim(char* text);
};
