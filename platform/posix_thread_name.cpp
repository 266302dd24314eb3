#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/thread_name.h"

void NameCurrentThread(const char* name) { pthread_setname_np(pthread_self(), name); }

bool RaiseCurrentThreadPriority() {
  int policy = SCHED_OTHER;
  sched_param param{};
  // A thread the sound system already made real time (SDL through rtkit) keeps what it has.
  if (pthread_getschedparam(pthread_self(), &policy, &param) == 0 && policy != SCHED_OTHER) return true;
  rlimit limit{};
  if (getrlimit(RLIMIT_RTPRIO, &limit) == 0 && limit.rlim_cur > 0) {
    param.sched_priority = static_cast<int>(std::min<rlim_t>(limit.rlim_cur, sched_get_priority_max(SCHED_FIFO)));
    if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0) return true;
  }
  // On Linux a niceness belongs to the thread; RLIMIT_NICE allows down to 20 minus its value.
  if (getrlimit(RLIMIT_NICE, &limit) != 0 || limit.rlim_cur <= 20) return false;
  const int lowest = 20 - static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 40));
  const auto thread = static_cast<id_t>(syscall(SYS_gettid));
  errno = 0;
  const int current = getpriority(PRIO_PROCESS, thread);
  if (errno == 0 && current <= lowest) return true;
  return setpriority(PRIO_PROCESS, thread, lowest) == 0;
}
