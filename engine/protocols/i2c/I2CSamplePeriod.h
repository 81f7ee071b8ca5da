#pragma once
// The sample period the I2C family's settings and trigger blocks count
// their times in: the PA modules store it, the trigger editors turn a
// clock-stretch time-out into ticks of it.

// The rate a new I2C, SMBus or PMBus settings blob starts with.
constexpr long long kI2CDefaultSampleRate = 50000000;
// Above this rate the period is 4 ns.
constexpr unsigned long long kI2CFastestSampleRate = 200000000;

// Nanoseconds per sample (truncated); 4 above 200 MHz. A rate of 0 or below,
// as a damaged stored blob may carry, gives the default rate's period rather
// than a division by zero.
constexpr long long samplePeriodNs(long long rate) {
    if (rate <= 0)
        rate = kI2CDefaultSampleRate;
    return rate > (long long)kI2CFastestSampleRate ? 4 : 1000000000 / rate;
}
// A blob's unsigned rate as samplePeriodNs takes it: any rate beyond the
// signed range is still one above the limit.
constexpr long long blobSamplePeriodNs(unsigned long long rate) {
    return samplePeriodNs(rate > kI2CFastestSampleRate ? (long long)kI2CFastestSampleRate + 1
                                                       : (long long)rate);
}
