#pragma once

// Total processor use from 0 to 100; the first call of the process returns 0.
int GetCpuUsagePercent();
