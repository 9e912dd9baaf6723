// The sample companions' AI script, shared by the sample folder and the host's tests.
#pragma once

const char* SampleCompanionScript();
