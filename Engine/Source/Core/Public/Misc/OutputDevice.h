#pragma once
// Output devices: the log's listeners. GLog fans each line out to every
// device; the demo adds one that prints to the terminal, tests add one that
// records.

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Logging/LogVerbosity.h"
#include "UObject/NameTypes.h"

#include <mutex>
#include <string>
#include <vector>

class FOutputDevice
{
public:
	virtual ~FOutputDevice() = default;
	virtual void Serialize(const char* Text, ELogVerbosity::Type Verbosity, const FName& Category) = 0;
	void Log(const std::string& Text) { Serialize(Text.c_str(), ELogVerbosity::Log, NAME_None); }
	void Log(const FName& Category, ELogVerbosity::Type Verbosity, const std::string& Text)
	{
		Serialize(Text.c_str(), Verbosity, Category);
	}
#if defined(__GNUC__)
	__attribute__((format(printf, 2, 3)))
#endif
	void Logf(const char* Format, ...);
};

/** Fans lines out to the registered devices; safe from any thread. */
class FOutputDeviceRedirector : public FOutputDevice
{
public:
	static FOutputDeviceRedirector* Get();
	void AddOutputDevice(FOutputDevice* Device);
	void RemoveOutputDevice(FOutputDevice* Device);
	void Serialize(const char* Text, ELogVerbosity::Type Verbosity, const FName& Category) override;

private:
	std::recursive_mutex Mutex;
	std::vector<FOutputDevice*> Devices;
};

/** Records every line; tests read what was logged. */
class FRecordingOutputDevice : public FOutputDevice
{
public:
	struct FLine
	{
		std::string Text;
		ELogVerbosity::Type Verbosity;
		FName Category;
	};
	void Serialize(const char* Text, ELogVerbosity::Type Verbosity, const FName& Category) override
	{
		std::lock_guard Lock(Mutex);
		Lines.push_back({Text, Verbosity, Category});
	}
	TArray<FLine> GetLines() const
	{
		std::lock_guard Lock(Mutex);
		return Lines;
	}
	void Clear()
	{
		std::lock_guard Lock(Mutex);
		Lines.clear();
	}
	/** How many recorded lines contain Fragment. */
	int32 Count(const std::string& Fragment) const
	{
		std::lock_guard Lock(Mutex);
		int32 N = 0;
		for (const FLine& L : Lines)
		{
			N += L.Text.find(Fragment) != std::string::npos ? 1 : 0;
		}
		return N;
	}

private:
	mutable std::mutex Mutex;
	TArray<FLine> Lines;
};

/** Adds a device to GLog for its lifetime. */
class FScopedOutputDeviceCapture : public FRecordingOutputDevice
{
public:
	FScopedOutputDeviceCapture() { FOutputDeviceRedirector::Get()->AddOutputDevice(this); }
	~FScopedOutputDeviceCapture() override { FOutputDeviceRedirector::Get()->RemoveOutputDevice(this); }
};

#define GLog (FOutputDeviceRedirector::Get())
