#include "app/console/console_options.h"

#include <algorithm>
#include <map>

#include "app/console/disk_commands.h"
#include "app/console/schedule_commands.h"
#include "play/new_machine.h"

namespace quorvale {
namespace {

struct CommandShape {
  const char* word;
  ConsoleCommand command;
  bool needs_machine;
  const char* target;  // what stands behind the word; null: nothing does
  bool target_is_optional;
  std::vector<std::string> options;
  const char* value = nullptr;  // what stands behind the target
};

const std::vector<CommandShape>& Commands() {
  static const std::vector<CommandShape> commands = {
      {"demo", ConsoleCommand::kDemo, false, "DIR", true, {}},
      {"tree", ConsoleCommand::kTree, true, nullptr, false, {}},
      {"backup",
       ConsoleCommand::kBackup,
       true,
       "NAME",
       false,
       {"--all", "--tick", "--add-folder", "--add-file", "--to", "--level", "--password", "--log",
        "--disc", "--ftp"}},
      {"quick", ConsoleCommand::kQuick, true, nullptr, false, {}},
      {"show", ConsoleCommand::kShow, true, "FILE.obk", false, {"--password"}},
      {"restore",
       ConsoleCommand::kRestore,
       true,
       "FILE.obk",
       false,
       {"--all", "--tick", "--password", "--to", "--keep", "--no-restore-folder"}},
      {"scenario", ConsoleCommand::kScenario, false, "FILE", false, {}},
  };
  return commands;
}

// Commands of two words, by the first one. "list" is what the first word means alone.
const std::map<std::string, std::vector<CommandShape>>& Groups() {
  static const std::map<std::string, std::vector<CommandShape>> groups = {
      {"machine",
       {
           {"new", ConsoleCommand::kMachineNew, false, "DIR", false, {"--like", "--user"}},
           {"sample", ConsoleCommand::kMachineSample, false, "DIR", false, {"--like", "--user"}},
           {"users", ConsoleCommand::kMachineUsers, false, "DISK", false, {"--drive"}},
           {"from",
            ConsoleCommand::kMachineFrom,
            false,
            "DISK",
            false,
            {"--user", "--drive"},
            "DIR"},
       }},
      {"logs",
       {
           {"list", ConsoleCommand::kLogsList, true, nullptr, false, {}},
           {"show", ConsoleCommand::kLogsShow, true, "NAME", false, {}},
           {"delete", ConsoleCommand::kLogsDelete, true, "NAME", false, {}},
       }},
      {"settings",
       {
           {"list", ConsoleCommand::kSettingsList, true, nullptr, false, {}},
           {"get", ConsoleCommand::kSettingsGet, true, "NAME", false, {}},
           {"set", ConsoleCommand::kSettingsSet, true, "NAME", false, {}, "VALUE"},
       }},
      {"schedule",
       {
           {"add",
            ConsoleCommand::kScheduleAdd,
            true,
            "NAME",
            false,
            {"--at", "--daily", "--days", "--type"}},
           {"list", ConsoleCommand::kScheduleList, true, nullptr, false, {}},
           {"show", ConsoleCommand::kScheduleShow, true, "NAME", false, {}},
           {"delete", ConsoleCommand::kScheduleDelete, true, "NAME", false, {}},
       }},
  };
  return groups;
}

const CommandShape* FindCommand(const std::vector<CommandShape>& commands,
                                const std::string& word) {
  for (const CommandShape& shape : commands) {
    if (word == shape.word) return &shape;
  }
  return nullptr;
}

std::string WordsOf(const std::vector<CommandShape>& commands) {
  std::string words;
  for (const CommandShape& shape : commands) {
    words += (words.empty() ? "\"" : " or \"") + std::string(shape.word) + "\"";
  }
  return words;
}

class Reader {
 public:
  explicit Reader(const std::vector<std::string>& arguments) : arguments_(arguments) {}

  bool Read() {
    while (next_ < arguments_.size()) {
      if (!ReadOne(arguments_[next_++])) return false;
    }
    return Check();
  }
  ConsoleOptions options;
  std::string problem;

 private:
  bool Fail(const std::string& sentence) {
    problem = sentence;
    return false;
  }
  bool ReadOne(const std::string& word) {
    if (word == "--help" || word == "-h" || word == "help") {
      help_ = true;
      return true;
    }
    if (word.starts_with("--")) return ReadOption(word);
    return ReadWord(word);
  }
  bool ReadWord(const std::string& word) {
    if (shape_ == nullptr) return ReadCommand(word);
    if (shape_->target != nullptr && options.target.empty()) {
      return ReadTarget(shape_->target, word, &options.target);
    }
    if (shape_->value != nullptr && options.value.empty()) {
      return ReadTarget(shape_->value, word, &options.value);
    }
    return Fail("\"" + word + "\" is one word too many.");
  }
  bool ReadCommand(const std::string& word) {
    if (group_ == nullptr) {
      const auto group = Groups().find(word);
      if (group != Groups().end()) {
        group_ = &*group;
        return true;
      }
    }
    shape_ = FindCommand(group_ != nullptr ? group_->second : Commands(), word);
    return shape_ != nullptr || Fail("There is no command \"" + word + "\".");
  }
  bool ReadTarget(const char* name, const std::string& word, std::string* target) {
    if (word.empty()) return Fail(std::string(name) + " is empty.");
    *target = word;
    return true;
  }
  bool ReadOption(const std::string& option) {
    used_.push_back(option);
    if (option == "--yes" || option == "--no") {
      if (options.answer) return Fail("Only one of --yes and --no can be given.");
      options.answer = option == "--yes";
      return true;
    }
    const std::map<std::string, bool*> flags = {
        {"--all", &options.all},
        {"--log", &options.log},
        {"--daily", &options.daily},
        {"--keep", &options.keep},
        {"--no-restore-folder", &options.no_restore_folder}};
    if (const auto flag = flags.find(option); flag != flags.end()) {
      *flag->second = true;
      return true;
    }
    const std::map<std::string, std::string*> texts = {
        {"--machine", &options.machine},   {"--disk", &options.disk}, {"--like", &options.like},
        {"--user", &options.user},         {"--to", &options.to},     {"--at", &options.at},
        {"--days", &options.days},         {"--type", &options.type}, {"--level", &options.level},
        {"--password", &options.password}, {"--disc", &options.disc}};
    const std::map<std::string, std::vector<std::string>*> lists = {
        {"--tick", &options.ticks},
        {"--drive", &options.drives},
        {"--add-folder", &options.add_folders},
        {"--add-file", &options.add_files}};
    const auto text = texts.find(option);
    const auto list = lists.find(option);
    if (text == texts.end() && list == lists.end() && option != "--ftp") {
      return Fail("There is no option " + option + ".");
    }
    if (next_ >= arguments_.size()) return Fail("Behind " + option + " something is missing.");
    const std::string& value = arguments_[next_++];
    if (value.empty()) return Fail("What stands behind " + option + " is empty.");
    if (option == "--ftp") {
      options.ftp = ReadFtpAddress(value);
      return options.ftp || Fail("--ftp is ftp://USER:PASSWORD@HOST:PORT/FOLDER.");
    }
    if (text != texts.end()) {
      *text->second = value;
    } else {
      list->second->push_back(value);
    }
    return true;
  }
  bool Check() {
    if (help_) return true;
    if (shape_ == nullptr && group_ != nullptr) shape_ = FindCommand(group_->second, "list");
    if (shape_ == nullptr) {
      return Fail(group_ != nullptr
                      ? "Behind \"" + group_->first + "\" stands " + WordsOf(group_->second) + "."
                      : "A command is missing.");
    }
    options.command = shape_->command;
    const std::string word = shape_->word;
    if (shape_->target != nullptr && options.target.empty() && !shape_->target_is_optional) {
      return Fail("\"" + word + "\" needs " + shape_->target + ".");
    }
    if (shape_->value != nullptr && options.value.empty()) {
      return Fail("\"" + word + "\" needs " + shape_->value + ".");
    }
    if (!CheckSource(word)) return false;
    for (const std::string& option : used_) {
      const bool of_disk = option == "--disk" || option == "--user" || option == "--drive";
      const bool general = option == "--machine" || option == "--yes" || option == "--no" ||
                           (of_disk && !options.disk.empty());
      const bool own = std::find(shape_->options.begin(), shape_->options.end(), option) !=
                       shape_->options.end();
      if (!general && !own) return Fail("\"" + word + "\" takes no " + option + ".");
    }
    if (shape_->command == ConsoleCommand::kScheduleAdd && !CheckSchedule()) return false;
    if (options.ftp && !options.disc.empty()) {
      return Fail("Only one of --disc and --ftp can be given.");
    }
    if (!LayoutOf(options.like, options.user)) {
      return Fail("--like is 95, 98, me, nt40, 2000, xp or vista.");
    }
    static const std::vector<std::string> levels = {"", "maximum", "normal", "low", "none"};
    if (std::find(levels.begin(), levels.end(), options.level) == levels.end()) {
      return Fail("--level is maximum, normal, low or none.");
    }
    return true;
  }

  // What the command works on: a machine folder, or an old disk where that is enough.
  bool CheckSource(const std::string& word) {
    const auto used = [this](const char* option) {
      return std::find(used_.begin(), used_.end(), option) != used_.end();
    };
    const ConsoleCommand command = options.command;
    const bool reads_disk = command == ConsoleCommand::kTree || command == ConsoleCommand::kBackup;
    if (used("--disk") && !reads_disk) return Fail("\"" + word + "\" takes no --disk.");
    if (used("--disk") && used("--machine")) {
      return Fail("Only one of --machine and --disk can be given.");
    }
    if (used("--disk") && command == ConsoleCommand::kBackup && !used("--to")) {
      return Fail("With --disk \"backup\" needs --to FOLDER: nothing is written on the disk.");
    }
    const bool has_source = !options.machine.empty() || !options.disk.empty();
    if (shape_->needs_machine && !has_source) return Fail("\"" + word + "\" needs --machine DIR.");
    // Whom an old disk knows is not to be guessed.
    const bool of_disk = used("--disk") || command == ConsoleCommand::kMachineFrom;
    if (of_disk && !used("--user")) options.user.clear();
    return ReadDrives(options.drives) ||
           Fail("--drive is a letter and a folder: D=/mnt/d. Each letter stands once.");
  }

  bool CheckSchedule() {
    if (options.at.empty()) return Fail("\"add\" needs --at HH:MM.");
    if (options.daily && !options.days.empty()) {
      return Fail("Only one of --daily and --days can be given.");
    }
    if (!options.days.empty() && ReadDays(options.days).empty()) {
      return Fail("--days is a list of MO, TU, WE, TH, FR, SA and SU with commas between.");
    }
    return IsScheduleType(options.type) || Fail("--type is quick, custom or auto.");
  }

  const std::vector<std::string>& arguments_;
  size_t next_ = 0;
  const CommandShape* shape_ = nullptr;
  const std::pair<const std::string, std::vector<CommandShape>>* group_ = nullptr;
  bool help_ = false;
  std::vector<std::string> used_;
};

}  // namespace

std::optional<ConsoleOptions> ReadConsoleOptions(const std::vector<std::string>& arguments,
                                                 std::string* problem) {
  Reader reader(arguments);
  if (reader.Read()) return reader.options;
  *problem = reader.problem;
  return std::nullopt;
}

const char* ConsoleUsage() {
  return "quorvale machine new DIR [--like 95|98|me|nt40|2000|xp|vista] [--user NAME]\n"
         "    makes a computer in a folder, with nothing of the user's in it\n"
         "quorvale machine sample DIR [--like ...] [--user NAME]\n"
         "    the same, with mail, settings and files in it\n"
         "quorvale machine users DISK [--drive D=FOLDER]...\n"
         "    lists whom an old disk or a Wine prefix knows: name, profile, last use and products\n"
         "quorvale machine from DISK [--user NAME] [--drive D=FOLDER]... DIR\n"
         "    makes a computer in a folder of one of them; nothing is written on the disk\n"
         "quorvale --disk DISK [--user NAME] [--drive D=FOLDER]... tree\n"
         "quorvale --disk DISK [--user NAME] [--drive D=FOLDER]... backup NAME --to FOLDER ...\n"
         "    the same, for one tree or one backup\n"
         "quorvale --machine DIR tree\n"
         "    prints what can be backed up: a node a line, its path, key and picture with tabs\n"
         "    between\n"
         "quorvale --machine DIR backup NAME [--all] [--tick PATH]... [--add-folder P]...\n"
         "         [--add-file P]... [--to FOLDER] [--level maximum|normal|low|none]\n"
         "         [--password P] [--disc DRIVE | --ftp URL] [--log]\n"
         "quorvale --machine DIR quick\n"
         "    backs up everything that was found, under a name with the date\n"
         "quorvale --machine DIR show FILE.obk [--password P]\n"
         "    prints what a backup holds, as tree does\n"
         "quorvale --machine DIR restore FILE.obk [--all] [--tick PATH]... [--password P]\n"
         "         [--to FOLDER] [--keep] [--no-restore-folder]\n"
         "quorvale --machine DIR logs [list | show NAME | delete NAME]\n"
         "    lists, prints or deletes the logs of earlier runs\n"
         "quorvale --machine DIR settings [list | get NAME | set NAME VALUE]\n"
         "    prints or changes the program's settings\n"
         "quorvale --machine DIR schedule add NAME --at HH:MM [--daily | --days MO,FR,...]\n"
         "         [--type quick|custom|auto]\n"
         "quorvale --machine DIR schedule [list | show NAME | delete NAME]\n"
         "    makes, lists, prints or deletes the jobs that start the program at their time\n"
         "quorvale [--machine DIR] scenario FILE\n"
         "    plays a scenario and says whether all went as it says\n"
         "quorvale demo [DIR]\n"
         "    a backup and a restore of sample computers, with a verdict\n"
         "Every command takes --yes or --no as the answer to all questions.\n"
         "Exit status: 0 done, 1 refused or failed, 2 wrong usage, 3 stopped, 4 done, and "
         "something was\n"
         "left out.\n";
}

}  // namespace quorvale
