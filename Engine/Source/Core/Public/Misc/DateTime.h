#pragma once
// A date and time of day, in 100-nanosecond ticks since midnight of
// 1 January of the year 1 (proleptic Gregorian calendar), as the engine's.

#include "CoreTypes.h"
#include "Containers/Aliases.h"

struct FDateTime
{
	FDateTime() = default;
	explicit FDateTime(int64 InTicks) : Ticks(InTicks) {}
	/** Out-of-range parts give the zero date. */
	FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour = 0, int32 Minute = 0, int32 Second = 0, int32 Millisecond = 0);

	/** The machine's local time now. */
	static FDateTime Now();
	/** The universal time now. */
	static FDateTime UtcNow();
	static bool Validate(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond);

	int64 GetTicks() const { return Ticks; }
	int32 GetYear() const;
	int32 GetMonth() const;
	int32 GetDay() const;
	int32 GetHour() const { return int32((Ticks / TicksPerHour) % 24); }
	int32 GetMinute() const { return int32((Ticks / TicksPerMinute) % 60); }
	int32 GetSecond() const { return int32((Ticks / TicksPerSecond) % 60); }
	int32 GetMillisecond() const { return int32((Ticks / TicksPerMillisecond) % 1000); }
	/** 1 for 1 January. */
	int32 GetDayOfYear() const;

	/** "%Y.%m.%d-%H.%M.%S". */
	FString ToString() const;
	/**
	 * %Y year, %y two-digit year, %m month, %d day, %H hour (24), %M minute,
	 * %S second, %s millisecond (three digits), %j day of the year, %% a
	 * percent sign; any other character after % stands for itself.
	 */
	FString ToString(const TCHAR* Format) const;

	bool operator==(const FDateTime& Other) const { return Ticks == Other.Ticks; }
	bool operator<(const FDateTime& Other) const { return Ticks < Other.Ticks; }

	static constexpr int64 TicksPerMillisecond = 10000;
	static constexpr int64 TicksPerSecond = 10000000;
	static constexpr int64 TicksPerMinute = TicksPerSecond * 60;
	static constexpr int64 TicksPerHour = TicksPerMinute * 60;
	static constexpr int64 TicksPerDay = TicksPerHour * 24;

private:
	void GetDate(int32& OutYear, int32& OutMonth, int32& OutDay) const;
	int64 Ticks = 0;
};
