#pragma once

// Total processor use from 0 to 100; the first call (of the process, or after
// ResetCpuSampler) returns 0.
int GetCpuUsagePercent();
// The next sample starts afresh: it returns 0 and keeps its reading for the one after.
void ResetCpuSampler();

// 1 until the first widget samples the processor; the hotbar and the scoreboard share it.
extern unsigned char gCpuSamplerFirstUse;
