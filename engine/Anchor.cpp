// Defines one global int, zero at start, with external linkage.
int tallix_core_anchor = 0;
