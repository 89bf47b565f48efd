#pragma once

// The program computes, draws and generates jobs of up to 999 holes again and again. Giving the
// memory of each result back to the system, only to fault it in again for the next one, costs
// more time than the few megabytes kept are worth. Called once, at the start.
void KeepHeapBetweenJobs();
