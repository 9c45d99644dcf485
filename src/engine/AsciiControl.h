#pragma once

// The ASCII control characters that the transmitter protocols frame their blocks and answers
// with; each protocol's block names them through this.
struct AsciiControl {
    static constexpr char SOH = 0x01;
    static constexpr char STX = 0x02;
    static constexpr char ETX = 0x03;
    static constexpr char EOT = 0x04;
    static constexpr char ENQ = 0x05;
    static constexpr char ACK = 0x06;
    static constexpr char LF = 0x0a;
    static constexpr char CR = 0x0d;
    static constexpr char NAK = 0x15;
    static constexpr char ETB = 0x17;
    static constexpr char SUB = 0x1a;
    static constexpr char ESC = 0x1b;
    static constexpr char RS = 0x1e;
    static constexpr char US = 0x1f;
};
