// A file table of a thread's own. Every thread of a process opens and closes files in the one
// table they share, under one lock; threads that open many small files each spend more time
// waiting for that lock than reading. On Linux a thread can take a table of its own.
#pragma once

// Gives the calling thread a file table of its own: what it opens there no other thread sees,
// and nothing it closes is another thread's. Where the kernel can (Linux 5.9 on), the copies of
// the shared table's files but standard input, output and error are closed in it, so that the
// thread holds none of them open. False where the system refuses (a filter of system calls, an
// old kernel, another system), and where own tables are turned off (see OwnFileTablesAllowed):
// the thread then shares the table as before.
bool TakeOwnFileTable();

// Whether threads may take tables of their own: not in a build for the thread sanitizer, which
// takes two tables' equal descriptor numbers for one descriptor and reports races that are none.
bool OwnFileTablesAllowed();
