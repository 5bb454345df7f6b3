/*
 * Converts between calendar fields and ticks of 100 nanoseconds counted from 1 January of the year
 * 1. The field constructor and the clock readers turn a date into a day number with DaysFromCivil,
 * then add the time of day. GetDate does the reverse, and the date getters and ToString build on
 * it. Both directions count years from March, so the leap day comes last in a year.
 */
#include "Misc/DateTime.h"

#include "Math/UnrealMathUtility.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace
{
// Days from 1 January of the year 1 to the given civil date (proleptic Gregorian).
int64 DaysFromCivil(int64 Year, int64 Month, int64 Day)
{
	// January and February belong to the previous March-based year.
	Year -= Month <= 2 ? 1 : 0;
	// Rounds down for negative years too: -1 becomes -400 / 400, era -1, where plain division
	// would give 0.
	const int64 Era = (Year >= 0 ? Year : Year - 399) / 400;
	const int64 YearOfEra = Year - Era * 400;
	// With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 0 for March,
	// 31 for April, 61 for May. For 1 January 1970, m is 10, which gives day 306 of the year 1969.
	const int64 DayOfYear = (153 * (Month + (Month > 2 ? -3 : 9)) + 2) / 5 + Day - 1;
	const int64 DayOfEra = YearOfEra * 365 + YearOfEra / 4 - YearOfEra / 100 + DayOfYear;
	// 719468 days lie between 1 March of the year 0 and 1 January 1970; the year 1 starts 719162 days before 1970.
	return Era * 146097 + DayOfEra - 719468 + 719162;
}

bool IsLeapYear(int32 Year) { return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0; }

int32 DaysInMonth(int32 Year, int32 Month)
{
	static const int32 Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
	// Month indexes the table, so it must already be 1 to 12.
	return Month == 2 && IsLeapYear(Year) ? 29 : Days[Month - 1];
}

// Ticks between 1 January of the year 1 and 1970.
constexpr int64 UnixEpochTicks = int64(719162) * FDateTime::TicksPerDay;

// Whole seconds pass through the C library's calendar fields, local or UTC; the microseconds below
// a second are added back at 10 ticks each.
FDateTime FromSystemClock(bool bLocal)
{
	const auto Now = std::chrono::system_clock::now();
	const int64 Micro = std::chrono::duration_cast<std::chrono::microseconds>(Now.time_since_epoch()).count();
	const std::time_t Seconds = std::time_t(Micro / 1000000);
	std::tm Parts{};
	if (bLocal)
	{
		localtime_r(&Seconds, &Parts);
	}
	else
	{
		gmtime_r(&Seconds, &Parts);
	}
	const int64 Days = DaysFromCivil(Parts.tm_year + 1900, Parts.tm_mon + 1, Parts.tm_mday);
	// A leap second, reported as 60, counts as 59 so that the result stays within its minute.
	const int64 SecondOfDay = int64(Parts.tm_hour) * 3600 + Parts.tm_min * 60 + FMath::Min(Parts.tm_sec, 59);
	return FDateTime(Days * FDateTime::TicksPerDay + SecondOfDay * FDateTime::TicksPerSecond + (Micro % 1000000) * 10);
}
} // namespace

FDateTime::FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
{
	if (Validate(Year, Month, Day, Hour, Minute, Second, Millisecond))
	{
		Ticks = DaysFromCivil(Year, Month, Day) * TicksPerDay + Hour * TicksPerHour + Minute * TicksPerMinute + Second * TicksPerSecond
			+ Millisecond * TicksPerMillisecond;
	}
}

bool FDateTime::Validate(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
{
	// The month range has to be tested before DaysInMonth, which uses it as an index.
	return Year >= 1 && Year <= 9999 && Month >= 1 && Month <= 12 && Day >= 1 && Day <= DaysInMonth(Year, Month) && Hour >= 0
		&& Hour <= 23 && Minute >= 0 && Minute <= 59 && Second >= 0 && Second <= 59 && Millisecond >= 0 && Millisecond <= 999;
}

FDateTime FDateTime::Now() { return FromSystemClock(true); }

FDateTime FDateTime::UtcNow() { return FromSystemClock(false); }

void FDateTime::GetDate(int32& OutYear, int32& OutMonth, int32& OutDay) const
{
	// Civil date from the day number (days since 1970 first).
	const int64 Z = Ticks / TicksPerDay - 719162 + 719468;
	// An era is 400 years, or 146097 days, after which the calendar repeats.
	const int64 Era = (Z >= 0 ? Z : Z - 146096) / 146097;
	const int64 DayOfEra = Z - Era * 146097;
	// Takes out the leap days passed so far, so that dividing by 365 gives a year from 0 to 399.
	// The last term matters on the era's final day: 146096 - 100 + 4 - 1 = 145999 gives year 399,
	// while 146000 would give 400.
	const int64 YearOfEra = (DayOfEra - DayOfEra / 1460 + DayOfEra / 36524 - DayOfEra / 146096) / 365;
	const int64 DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100);
	// Inverts the month formula in DaysFromCivil: day 30 gives 152 / 153 = 0, March, and day 31
	// gives 157 / 153 = 1, April.
	const int64 MonthPrime = (5 * DayOfYear + 2) / 153;
	OutDay = int32(DayOfYear - (153 * MonthPrime + 2) / 5 + 1);
	OutMonth = int32(MonthPrime < 10 ? MonthPrime + 3 : MonthPrime - 9);
	OutYear = int32(YearOfEra + Era * 400 + (OutMonth <= 2 ? 1 : 0));
}

int32 FDateTime::GetYear() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	return Year;
}

int32 FDateTime::GetMonth() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	return Month;
}

int32 FDateTime::GetDay() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	return Day;
}

int32 FDateTime::GetDayOfYear() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	// Both terms count days from the year 1, so 1 January gives 0 + 1.
	return int32(Ticks / TicksPerDay - DaysFromCivil(Year, 1, 1)) + 1;
}

FString FDateTime::ToString() const { return ToString(TEXT("%Y.%m.%d-%H.%M.%S")); }

FString FDateTime::ToString(const TCHAR* Format) const
{
	FString Result;
	if (!Format)
	{
		return Result;
	}
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	char Buffer[16];
	for (const TCHAR* Char = Format; *Char; ++Char)
	{
		// A '%' that ends the format has no letter after it and is copied as it is.
		if (*Char != '%' || !Char[1])
		{
			Result += *Char;
			continue;
		}
		++Char;
		switch (*Char)
		{
		case 'Y': std::snprintf(Buffer, sizeof(Buffer), "%04d", Year); break;
		case 'y': std::snprintf(Buffer, sizeof(Buffer), "%02d", Year % 100); break;
		case 'm': std::snprintf(Buffer, sizeof(Buffer), "%02d", Month); break;
		case 'd': std::snprintf(Buffer, sizeof(Buffer), "%02d", Day); break;
		case 'H': std::snprintf(Buffer, sizeof(Buffer), "%02d", GetHour()); break;
		case 'M': std::snprintf(Buffer, sizeof(Buffer), "%02d", GetMinute()); break;
		case 'S': std::snprintf(Buffer, sizeof(Buffer), "%02d", GetSecond()); break;
		case 's': std::snprintf(Buffer, sizeof(Buffer), "%03d", GetMillisecond()); break;
		case 'j': std::snprintf(Buffer, sizeof(Buffer), "%03d", GetDayOfYear()); break;
		// Other letters lose their '%': "%%" gives "%" and "%q" gives "q".
		default: Buffer[0] = *Char; Buffer[1] = '\0'; break;
		}
		Result += Buffer;
	}
	return Result;
}

static_assert(UnixEpochTicks == 621355968000000000LL, "the year 1 lies 621355968000000000 ticks before 1970");
