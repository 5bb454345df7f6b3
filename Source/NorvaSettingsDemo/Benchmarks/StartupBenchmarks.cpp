// The showcase's start-up as a player meets it: the program started with
// -Frames=1 (libraries, static set-up, the engine, the subsystems and the
// first frame, then the exit), beside a program that does nothing and links
// the same shared libraries, started the same way in the same run. Each
// iteration is one start; the counters give the child's CPU time and its
// peak resident memory (wall time is the benchmark's real time).
// Compare BM_StartShowcase with BM_StartFloor: run with --benchmark_repetitions
// and --benchmark_enable_random_interleaving on a shared machine.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <ftw.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
int RemoveEntry(const char* Path, const struct stat*, int, struct FTW*) { return ::remove(Path); }

/** A saved folder of its own per run of this program, removed at the end. */
struct FSavedFolder
{
	char Path[4096] = {};
	FSavedFolder()
	{
		const char* Temp = std::getenv("TMPDIR");
		std::snprintf(Path, sizeof(Path), "%s/norva-startup-XXXXXX", Temp && *Temp ? Temp : "/tmp");
		if (!::mkdtemp(Path))
		{
			Path[0] = 0;
		}
	}
	~FSavedFolder()
	{
		if (Path[0])
		{
			::nftw(Path, RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
		}
	}
};

FSavedFolder& Saved()
{
	static FSavedFolder Folder;
	return Folder;
}

/** A saved folder whose settings file has the first-launch setup behind it: a player's usual start. */
FSavedFolder& SavedSeen()
{
	static FSavedFolder Folder;
	static const bool bSeeded = [] {
		if (!Folder.Path[0])
		{
			return false;
		}
		char Path[4200];
		std::snprintf(Path, sizeof(Path), "%s/Config", Folder.Path);
		::mkdir(Path, 0755);
		std::snprintf(Path, sizeof(Path), "%s/Config/Windows", Folder.Path);
		::mkdir(Path, 0755);
		std::snprintf(Path, sizeof(Path), "%s/Config/Windows/NorvaSettings.ini", Folder.Path);
		FILE* File = std::fopen(Path, "w");
		if (!File)
		{
			return false;
		}
		std::fputs("[NorvaSettings.Shared.Meta]\nFirstLaunchVersion=1\n", File);
		return std::fclose(File) == 0;
	}();
	if (!bSeeded)
	{
		Folder.Path[0] = 0;
	}
	return Folder;
}

/** Starts the program (Argv ends with a null) with its output and input on /dev/null and waits for it; false when it did not exit with 0. */
bool StartAndWait(char* const* Argv, struct rusage& OutUsage)
{
	posix_spawn_file_actions_t Actions;
	posix_spawn_file_actions_init(&Actions);
	posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
	posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
	posix_spawn_file_actions_addopen(&Actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
	pid_t Child = 0;
	const int Error = posix_spawn(&Child, Argv[0], &Actions, nullptr, Argv, environ);
	posix_spawn_file_actions_destroy(&Actions);
	if (Error != 0)
	{
		return false;
	}
	int Status = 0;
	return ::wait4(Child, &Status, 0, &OutUsage) == Child && WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}

double Seconds(const struct timeval& Time) { return double(Time.tv_sec) + double(Time.tv_usec) * 1e-6; }

void RunStarts(benchmark::State& State, char* const* Argv)
{
	double Cpu = 0.0;
	long PeakKiB = 0;
	int64_t Starts = 0;
	for (auto _ : State)
	{
		struct rusage Usage = {};
		if (!StartAndWait(Argv, Usage))
		{
			State.SkipWithError("the program did not start and exit cleanly");
			return;
		}
		Cpu += Seconds(Usage.ru_utime) + Seconds(Usage.ru_stime);
		PeakKiB = std::max(PeakKiB, Usage.ru_maxrss);
		++Starts;
	}
	State.counters["cpu_ms"] = Starts ? Cpu * 1e3 / double(Starts) : 0.0;
	State.counters["peak_MiB"] = double(PeakKiB) / 1024.0;
}

void StartShowcaseIn(benchmark::State& State, const FSavedFolder& Folder)
{
	if (!Folder.Path[0])
	{
		State.SkipWithError("no temporary folder");
		return;
	}
	char Program[] = NORVA_STARTUP_SHOWCASE;
	char Frames[] = "-Frames=1";
	char SavedDir[4200];
	std::snprintf(SavedDir, sizeof(SavedDir), "-SavedDir=%s/", Folder.Path);
	char* const Argv[] = {Program, Frames, SavedDir, nullptr};
	RunStarts(State, Argv);
}

/** A first start: the first-launch setup shows (and offers narration aloud) in every run, as one frame never ends it. */
void BM_StartShowcase(benchmark::State& State) { StartShowcaseIn(State, Saved()); }

/** A later start: the first-launch setup is behind the player. */
void BM_StartShowcaseSeen(benchmark::State& State) { StartShowcaseIn(State, SavedSeen()); }

void BM_StartFloor(benchmark::State& State)
{
	char Program[] = NORVA_STARTUP_FLOOR;
	char* const Argv[] = {Program, nullptr};
	RunStarts(State, Argv);
}
} // namespace

BENCHMARK(BM_StartShowcase)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_StartShowcaseSeen)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_StartFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
