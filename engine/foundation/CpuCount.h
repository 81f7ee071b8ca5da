#pragma once
// How many processors this process may run on: the affinity mask and the
// control group's quota (a container or taskset of two cores on a machine of
// many), not the processors the machine has. Worker pools size themselves by
// it so that they do not queue more threads than can run.
int usableCpuCount();
