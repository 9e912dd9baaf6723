// Tests of the job display names an accepted login rewrites, by service type and sex.
#include "net/LoginJobNames.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// What each job ends up named after every rewrite: "#id" for a message
// string, else the text.
std::map<int32_t, std::string> Outcome(int service, int sex) {
  std::map<int32_t, std::string> names;
  for (const JobNameChange& c : GetLoginJobNameChanges(service, sex))
    names[c.job] = c.text ? std::string(c.text) : "#" + std::to_string(c.msgId);
  return names;
}

struct Expect {
  int service, sex;
  int32_t job;
  const char* name;  // nullptr: the job is not rewritten
};

TEST(LoginJobNames, RowsByServiceAndSex) {
  const Expect cases[] = {
      // every service: the two newest classes by sex
      {1, 1, 4046, "UrfUfum Boy"},
      {1, 0, 4046, "UrfUfum Girl"},
      {1, 0, 4050, "Ugala"},
      {1, 1, 4050, "Inedes"},
      {1, 1, 0, nullptr},
      {0, 1, 4046, "\xC4\xC8\x8E\x64\xBC\xD2\xB3\xE2"},
      {0, 0, 4048, "\xE4\xBF\xCD\xD5"},
      {0, 0, 4050, "Ugala"},
      // 5, 6 and 12: the message-string runs, with their gaps and repeats
      {5, 1, 0, "#861"},
      {5, 1, 12, "#873"},
      {5, 1, 13, "#868"},
      {5, 1, 19, "#963"},
      {5, 1, 20, nullptr},
      {5, 1, 21, "#958"},
      {5, 1, 22, nullptr},
      {5, 1, 4014, "#984"},
      {5, 1, 4020, "#1001"},
      {5, 1, 4021, nullptr},
      {6, 1, 4046, "#1117"},
      {6, 1, 4049, "#1121"},
      {6, 0, 18, "#968"},
      {6, 0, 19, nullptr},
      {6, 0, 20, "#969"},
      {6, 0, 4020, nullptr},
      {6, 0, 4021, "#1007"},
      {6, 0, 4046, "#1118"},
      {6, 0, 4049, nullptr},
      // 12: its own texts on top
      {12, 1, 4023, "Kera Ebuvogak"},
      {12, 0, 4039, "Kera Febea "},
      {12, 1, 24, "Labodubomo"},
      {12, 0, 4031, "Kera Nafematilia"},
      {12, 1, 4046, "#1117"},
      // 10: only the newest classes, and 4049 for men only
      {10, 1, 4049, "#1121"},
      {10, 0, 4049, nullptr},
      {10, 0, 4047, "#1120"},
      {10, 1, 0, nullptr},
      {7, 1, 4023, nullptr},
  };
  for (const Expect& e : cases) {
    SCOPED_TRACE(testing::Message() << "service " << e.service << " sex " << e.sex << " job " << e.job);
    std::map<int32_t, std::string> names = Outcome(e.service, e.sex);
    auto it = names.find(e.job);
    if (!e.name) {
      EXPECT_EQ(it, names.end());
    } else {
      ASSERT_NE(it, names.end());
      EXPECT_EQ(it->second, e.name);
    }
  }
}

}  // namespace
