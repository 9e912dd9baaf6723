// The sample data folder for the fuzz targets that play a client against hostile packets: the files the
// README's run starts the client in, written by the build's sample data writer, and the client's start-up
// on them (its tables, archive, settings and texts), as the program starts.
#pragma once

#include "app/ClientInfo.h"
#include "app/RegistrySettings.h"
#include "app/Services.h"
#include "platform/Process.h"
#include "platform/Settings.h"
#include "res/File.h"
#include "res/Res.h"
#include "session/Session.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// Writes the sample data folder into the working folder: with the writer beside this program when there is
// one (a copy of both), else the build's (QEL_SAMPLEDATA). Aborts when it fails.
inline void WriteSampleData() {
  const std::string self = plat::ExecutablePath();
  std::string writer = self.substr(0, self.rfind('/') + 1) + "qel_sampledata";
  std::error_code ec;
  if (!std::filesystem::exists(writer, ec)) writer = QEL_SAMPLEDATA;
  int code = -1;
  std::vector<uint8_t> output;
  const std::string folder = std::filesystem::current_path(ec).string();
  if (!plat::RunFilter({writer, folder}, nullptr, 0, &output, 0, 600000, code) || code != 0) {
    std::fprintf(stderr, "the sample data writer %s failed (%d)\n", writer.c_str(), code);
    std::abort();
  }
}

// The client's start-up on the sample folder (the working folder): settings, archive, client information,
// the session's services and tables, the resource names.
inline void StartSampleClient() {
  // By its whole path: the settings are written back at exit, when the working folder is another.
  std::error_code ec;
  plat::Settings().Load((std::filesystem::current_path(ec) / "settings.reg").string());
  g_fileMgr.AddArchive("sdata.kbf");
  LoadClientInfo("sclientinfo.xml");
  ConnectSessionServices();
  g_session.Init();
  LoadRegistrySettings();
  g_session.Start();
  CResMgr::GetInstance().LoadNameTable("resNameTable.txt");
}
