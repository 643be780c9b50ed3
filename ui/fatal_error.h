// The last resort for failures nothing else expected.
#pragma once

namespace vorendal {

// Codes shown by the general handler; stable, one per kind of failure.
enum FailureCode {
    kFailIllegalCall = 5,     // an operation got a value it cannot take
    kFailOverflow = 6,        // a number outgrew its field
    kFailOutOfMemory = 7,     // memory ran out
    kFailBadFileData = 13,    // a built-in table or file did not have the expected shape
    kFailInternal = 51,       // any other unexpected fault
};

// Shows "Error" and the code in a message box and, once it is dismissed,
// ends the program (exit status 1).
[[noreturn]] void reportFatalError(int code);

}  // namespace vorendal
