// Windows only: Vesmor.exe and Quillet.exe themselves, started as a user
// starts them: by CreateProcessW with the output read through pipes, and
// typed in cmd, in a console of the test's own (a pseudo console, so that no
// window is needed). The programs lie beside this test program.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "testing/core/deep_folder.h"
#include "testing/core/temp_folder.h"
#include "toolkit/core/system/paths.h"

namespace fs = std::filesystem;
using toolkit::platform::bytesOf;
using toolkit::platform::pathOfBytes;

namespace {

// Bounds each single wait, so a program that hangs can take this long twice: once to end by itself
// and once after being terminated.
constexpr DWORD kLongestRunMs = 60'000;

// Looks beside the running test program, so the current directory does not matter. The buffer
// holds the longest path Windows allows, and the returned length cuts off the unused zeros before
// the path is taken apart.
fs::path programPath(const wchar_t* name) {
  std::wstring self(32768, L'\0');
  self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
  return fs::path(self).parent_path() / name;
}

// Escapes nothing: a path ending in a backslash would turn the closing quote into an escaped one
// when the program splits its command line.
std::wstring inQuotes(const fs::path& path) { return L"\"" + path.native() + L"\""; }

std::wstring wide(const std::string& utf8) { return pathOfBytes(utf8).native(); }

// Closes its handle once, at the latest on destruction; copying is barred because two owners would
// close the same handle twice. Null and INVALID_HANDLE_VALUE both count as holding nothing.
class OwnedHandle {
 public:
  explicit OwnedHandle(HANDLE handle = nullptr) : handle_(handle) {}
  ~OwnedHandle() { reset(); }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  HANDLE get() const { return handle_; }
  // For calls that return a handle through a pointer. What was held is closed first, since the
  // call overwrites it.
  HANDLE* put() {
    reset();
    return &handle_;
  }
  // Can be called early to close a pipe end; the null left behind makes the destructor's later
  // call do nothing.
  void reset() {
    if (handle_ && handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_;
};

// Everything that comes through the pipe until its last writer closes it.
std::thread drain(HANDLE pipe, std::string& into) {
  // The thread uses the raw handle and the caller's string, so both must stay alive until it is
  // joined.
  return std::thread([pipe, &into] {
    char buffer[4096];
    DWORD got = 0;
    // Once the last write end is closed and the pipe is empty, ReadFile fails, and that ends the
    // loop.
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0)
      into.append(buffer, got);
  });
}

// Waits for the process, within a bound: one that hangs is ended and fails.
DWORD exitCodeOf(HANDLE process) {
  if (WaitForSingleObject(process, kLongestRunMs) != WAIT_OBJECT_0) {
    // 99 differs from the statuses 0 and 2 that the tests expect, so a status check fails as well.
    TerminateProcess(process, 99);
    ADD_FAILURE() << "the program ran longer than " << kLongestRunMs << " ms";
    // TerminateProcess returns before the process is gone; without this wait the code read below
    // could still be STILL_ACTIVE.
    WaitForSingleObject(process, kLongestRunMs);
  }
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  return code;
}

// A program that could not be started leaves status 0, the same as success, which is why the
// helpers record that failure themselves. A console run leaves `errors` empty, as the console
// shows both streams in one output.
struct ProgramRun {
  DWORD status = 0;
  std::string out;  // bytes as written
  std::string errors;
};

// The program with its output and error going to pipes, as `> file` in cmd.
ProgramRun runWithPipes(const fs::path& program, const std::wstring& arguments) {
  // TRUE makes the pipe ends inheritable, without which the child could not use them as its
  // standard handles.
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  OwnedHandle outRead, outWrite, errorsRead, errorsWrite;
  ProgramRun run;
  if (!CreatePipe(outRead.put(), outWrite.put(), &inherited, 0) ||
      !CreatePipe(errorsRead.put(), errorsWrite.put(), &inherited, 0)) {
    ADD_FAILURE() << "no pipes";
    return run;
  }
  // The read ends stay with the test. A child holding copies of them would keep the pipes readable
  // from its own side.
  SetHandleInformation(outRead.get(), HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(errorsRead.get(), HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = outWrite.get();
  startup.hStdError = errorsWrite.get();
  // CreateProcessW may write into the command line, so it needs a mutable string. The program's
  // path comes first because the child takes the first word as its own name.
  std::wstring commandLine = inQuotes(program) + L" " + arguments;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      nullptr, &startup, &process)) {
    ADD_FAILURE() << "cannot start " << program << ": " << GetLastError();
    return run;
  }
  const OwnedHandle processHandle(process.hProcess), threadHandle(process.hThread);
  // The child has its own copies by now. If these stayed open, the pipes would still have a writer
  // after the child's end, and the joins below would not return.
  outWrite.reset();
  errorsWrite.reset();
  // Both readers start before the wait: a child that fills a pipe nobody reads would block and run
  // into the time bound.
  std::thread outReader = drain(outRead.get(), run.out);
  std::thread errorsReader = drain(errorsRead.get(), run.errors);
  run.status = exitCodeOf(process.hProcess);
  // The threads append to `run`, so it is complete only after both joins.
  outReader.join();
  errorsReader.join();
  return run;
}

// The command typed in cmd whose console is a pseudo console of ours, in
// code page 852 as Polish Windows sets it; what the console shows comes out
// as UTF-8 with the console's own control sequences in between.
ProgramRun typedInConsole(const std::wstring& command) {
  ProgramRun run;
  OwnedHandle inRead, inWrite, outRead, outWrite;
  // These handles need no inheritance: the pseudo console is given its ends directly, and cmd
  // reaches it through the attribute list.
  if (!CreatePipe(inRead.put(), inWrite.put(), nullptr, 0) ||
      !CreatePipe(outRead.put(), outWrite.put(), nullptr, 0)) {
    ADD_FAILURE() << "no pipes";
    return run;
  }
  HPCON console = nullptr;
  // At 250 columns the short lines that the tests look for are not wrapped.
  if (CreatePseudoConsole(COORD{250, 40}, inRead.get(), outWrite.get(), 0, &console) != S_OK) {
    ADD_FAILURE() << "no pseudo console";
    return run;
  }
  // The pseudo console keeps its own copies of these two ends. An outWrite left open here would
  // keep the reader waiting after the console is closed.
  inRead.reset();
  outWrite.reset();
  std::thread reader = drain(outRead.get(), run.out);
  SIZE_T size = 0;
  // This call is meant to fail: it only reports how many bytes the list for one attribute needs.
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::string attributes(size, '\0');
  auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
  InitializeProcThreadAttributeList(list, 1, 0, &size);
  // The attribute's value is the console handle itself, not a pointer to it.
  UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE, console, sizeof console,
                            nullptr, nullptr);
  STARTUPINFOEXW startup{};
  // The size is that of the extended structure, which goes with EXTENDED_STARTUPINFO_PRESENT and
  // makes the attribute list count.
  startup.StartupInfo.cb = sizeof startup;
  startup.lpAttributeList = list;
  // /s strips just the outermost pair of quotes, so those around paths in the command survive; /d
  // skips AutoRun commands. The last command's status becomes that of cmd.
  std::wstring commandLine = L"cmd.exe /d /s /c \"chcp 852 >nul & " + command + L"\"";
  PROCESS_INFORMATION process{};
  if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                     EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr, &startup.StartupInfo,
                     &process)) {
    const OwnedHandle processHandle(process.hProcess), threadHandle(process.hThread);
    run.status = exitCodeOf(process.hProcess);
  } else {
    // No early return here: the attribute list, the console and the reader thread still have to be
    // cleaned up below.
    ADD_FAILURE() << "cannot start cmd: " << GetLastError();
  }
  DeleteProcThreadAttributeList(list);
  ClosePseudoConsole(console);  // ends the output, so the reader ends
  reader.join();
  return run;
}

// A folder with a Polish name holding two files of one text, and what a dry
// run prints for it.
class PolishFolder : public testing::Test {
 protected:
  // The two files differ only in their line ends, LF and CR LF, and the expected output still
  // counts them as one text.
  PolishFolder() {
    fs::create_directory(polish);
    std::ofstream(polish / pathOfBytes("g\xC4\x99\xC5\x9B.txt"), std::ios::binary) << "Ala\n";
    std::ofstream(polish / pathOfBytes("ja\xC5\xBA\xC5\x84.txt"), std::ios::binary) << "Ala\r\n";
  }

  static constexpr const char* kPrinted =
      "ja\xC5\xBA\xC5\x84.txt\t(the same text as g\xC4\x99\xC5\x9B.txt)\r\n"
      "1 of 2 listed files would be deleted, 1 would stay; nothing was deleted.\r\n";

  // Declared before `polish`, whose initializer reads its path.
  TempFolder folder;
  const fs::path polish = folder.path() / pathOfBytes("za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87");
};

TEST_F(PolishFolder, ADryRunTakesTheFolderFromTheWideCommandLineAndPipesUtf8) {
  const DeepFolder deepFolder(polish, 300);
  const fs::path& deep = deepFolder.path();
  for (const char* name : {"g\xC4\x99\xC5\x9B.txt", "ja\xC5\xBA\xC5\x84.txt"}) {
    fs::copy_file(polish / pathOfBytes(name), deep / pathOfBytes(name));
  }
  const std::wstring arguments[] = {
      inQuotes(polish),
      L"\"" + polish.native() + L"\\\"",  // a trailing backslash reads as an escaped quote
      L"--all " + inQuotes(deep),         // past MAX_PATH
  };
  for (const std::wstring& folderArgument : arguments) {
    // One expected output serves all three arguments, so the printed names must not contain the
    // folder.
    const ProgramRun run = runWithPipes(programPath(L"Vesmor.exe"), L"--dry-run " + folderArgument);
    EXPECT_EQ(run.status, 0u) << run.errors;
    EXPECT_EQ(run.out, kPrinted);
    EXPECT_EQ(run.errors, "");
  }
  // This is the copy reported as one to delete; a dry run has to leave it in place.
  EXPECT_TRUE(fs::exists(deep / pathOfBytes("ja\xC5\xBA\xC5\x84.txt")));
}

// `start` takes its first quoted argument as a window title, hence the empty one before the
// program; /wait makes cmd wait for the program and pass on its status.
TEST_F(PolishFolder, ADryRunTypedInTheConsoleShowsThePolishNames) {
  const ProgramRun run =
      typedInConsole(L"start \"\" /wait " + inQuotes(programPath(L"Vesmor.exe")) + L" --dry-run " +
                     inQuotes(polish));
  EXPECT_EQ(run.status, 0u);
  // Looked for in pieces, because the console may show the tab between name and note as spaces or
  // cursor movements.
  for (const char* shown : {"ja\xC5\xBA\xC5\x84.txt", "(the same text as g\xC4\x99\xC5\x9B.txt)",
                            "1 of 2 listed files would be deleted"}) {
    EXPECT_NE(run.out.find(shown), std::string::npos) << shown << " in:\n" << run.out;
  }
}

TEST(WindowsProgram, HelpAndWrongCommandLinesWithoutAWindow) {
  // The name ends in a non-ASCII letter, so the error message also has to come through the pipe as
  // UTF-8.
  const std::wstring missing = L"C:\\" + wide("nie ma takiego katalogu \xC5\x81");
  const struct {
    const wchar_t* program;
    std::wstring arguments;
    DWORD status;
    std::string outStart;
    std::string errorsStart;
  } cases[] = {
      {L"Vesmor.exe", L"--help", 0, "Usage: Vesmor [FOLDER]", ""},
      {L"Quillet.exe", L"-h", 0, "Usage: Quillet [FOLDER]", ""},
      {L"Vesmor.exe", L"--dryrun C:\\", 2, "",
       "Vesmor: unknown option \"--dryrun\"\r\n\r\nUsage: Vesmor [FOLDER]"},
      {L"Quillet.exe", L"--bogus", 2, "",
       "Quillet: unknown option \"--bogus\"\r\n\r\nUsage: Quillet [FOLDER]"},
      {L"Quillet.exe", inQuotes(missing), 2, "",
       "Quillet: no such folder: \"" + bytesOf(missing) + "\"\r\n"},
  };
  for (const auto& each : cases) {
    const ProgramRun run = runWithPipes(programPath(each.program), each.arguments);
    EXPECT_EQ(run.status, each.status) << each.errorsStart;
    EXPECT_TRUE(run.out.starts_with(each.outStart)) << run.out;
    EXPECT_TRUE(run.errors.starts_with(each.errorsStart)) << run.errors;
    // Any text starts with an empty string, so a stream expected to be silent needs this exact
    // check.
    if (each.errorsStart.empty()) {
      EXPECT_EQ(run.errors, "");
    }
    if (each.outStart.empty()) {
      EXPECT_EQ(run.out, "");
    }
  }
  // Being named on the command line must not have created the folder.
  EXPECT_FALSE(fs::exists(missing));
}

TEST(WindowsProgram, HelpTypedInTheConsoleShowsThere) {
  const ProgramRun run =
      typedInConsole(L"start \"\" /wait " + inQuotes(programPath(L"Quillet.exe")) + L" --help");
  EXPECT_EQ(run.status, 0u);
  EXPECT_NE(run.out.find("Usage: Quillet [FOLDER]"), std::string::npos) << run.out;
}

// Every resource of a program: its type, name and language.
struct Resource {
  std::wstring type;
  std::wstring name;
  WORD language;
};

// A numeric id is carried in the pointer's own value and must not be read as a string. The
// manifest type 24 becomes "#24".
std::wstring resourceId(LPCWSTR id) {
  return IS_INTRESOURCE(id) ? L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(id))
                            : std::wstring(id);
}

// Walks types, then names, then languages. The callbacks are plain function pointers and cannot
// capture, so they share one Walk passed as an integer; the outer two note the current type and
// name, and the innermost adds the finished entry.
std::vector<Resource> resourcesOf(HMODULE module) {
  struct Walk {
    std::vector<Resource> found;
    std::wstring type, name;
  } walk;
  EnumResourceTypesW(
      module,
      [](HMODULE typeModule, LPWSTR type, LONG_PTR walkPointer) -> BOOL {
        auto& typeWalk = *reinterpret_cast<Walk*>(walkPointer);
        typeWalk.type = resourceId(type);
        EnumResourceNamesW(
            typeModule, type,
            [](HMODULE nameModule, LPCWSTR nameType, LPWSTR name, LONG_PTR namePointer) -> BOOL {
              auto& nameWalk = *reinterpret_cast<Walk*>(namePointer);
              nameWalk.name = resourceId(name);
              EnumResourceLanguagesW(
                  nameModule, nameType, name,
                  [](HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR languagePointer) -> BOOL {
                    auto& languageWalk = *reinterpret_cast<Walk*>(languagePointer);
                    languageWalk.found.push_back({languageWalk.type, languageWalk.name, language});
                    return TRUE;
                  },
                  namePointer);
              return TRUE;
            },
            walkPointer);
        // TRUE goes on to the next type; FALSE would end the enumeration.
        return TRUE;
      },
      reinterpret_cast<LONG_PTR>(&walk));
  return walk.found;
}

TEST(WindowsProgram, EachCarriesItsManifestAndEveryResourceIsTaggedPolish) {
  for (const wchar_t* program : {L"Vesmor.exe", L"Quillet.exe"}) {
    const HMODULE module =
        LoadLibraryExW(programPath(program).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr) << GetLastError();
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(found, nullptr) << "no manifest (RT_MANIFEST 1)";
    const auto* text = static_cast<const char*>(LockResource(LoadResource(module, found)));
    // Resource data has no terminating zero, so its length has to come from SizeofResource.
    const std::string manifest(text, SizeofResource(module, found));
    for (const char* setting : {
             ">true</longPathAware>",
             ">PerMonitorV2</dpiAwareness>",
             "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",
             "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
         }) {
      EXPECT_NE(manifest.find(setting), std::string::npos) << setting;
    }
    const std::vector<Resource> resources = resourcesOf(module);
    std::vector<std::wstring> types;
    for (const Resource& resource : resources) {
      types.push_back(resource.type);
      // fs::path lets the wide strings be written to the narrow failure message.
      EXPECT_EQ(resource.language, MAKELANGID(LANG_POLISH, SUBLANG_POLISH_POLAND))
          << fs::path(program) << " " << fs::path(resource.type) << " " << fs::path(resource.name);
    }
    // RT_ICON, RT_GROUP_ICON, RT_VERSION and RT_MANIFEST.
    for (const wchar_t* type : {L"#3", L"#14", L"#16", L"#24"}) {
      EXPECT_NE(std::find(types.begin(), types.end(), type), types.end()) << fs::path(type);
    }
    FreeLibrary(module);
  }
}

}  // namespace
