// One typed value of the configuration store.
#pragma once

#include <cstdint>
#include <string>

enum class CfgType : uint8_t { Dw, Qw, Sz, Bytes };

struct CfgValue {
    CfgType type = CfgType::Dw;
    int64_t number = 0; // Dw and Qw
    std::string bytes; // Sz without its terminator, and Bytes

    static CfgValue Dw(int32_t value) { return { CfgType::Dw, value, {} }; }
    static CfgValue Qw(int64_t value) { return { CfgType::Qw, value, {} }; }
    static CfgValue Sz(std::string text) { return { CfgType::Sz, 0, std::move(text) }; }
    static CfgValue Bytes(std::string data) { return { CfgType::Bytes, 0, std::move(data) }; }

    bool operator==(const CfgValue&) const = default;
};
