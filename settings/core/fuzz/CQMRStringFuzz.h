// Operation interpreter shared by the seeded fuzz run and the libFuzzer entry point.
#pragma once

#include <cstddef>
#include <cstdint>

// Runs the operations the bytes encode on two strings and checks each against a std::wstring model;
// aborts with a message on the first disagreement.
void RunCQMRStringOps(const uint8_t* data, std::size_t size);
