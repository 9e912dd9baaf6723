// The job display names that an accepted login rewrites for the service type and the account's sex.
#pragma once

#include <cstdint>
#include <vector>

// One rewrite: the job's display name becomes the text, or (text null) the
// message string msgId.
struct JobNameChange {
  int32_t job = 0;
  int msgId = -1;
  const char* text = nullptr;
};

// Every rewrite in the order it applies; sex 1 is male, anything else female.
// Texts are in the service's code page and live for the whole run.
std::vector<JobNameChange> GetLoginJobNameChanges(int serviceType, int sex);
