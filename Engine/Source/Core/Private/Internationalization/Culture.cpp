#include "Internationalization/Culture.h"
#include "Internationalization/Internationalization.h"
#include "Internationalization/TextLocalizationManager.h"

#include "IcuUtils.h"

#include <unicode/uloc.h>

#include <cstring>

FCulture::FCulture(std::string InName, std::string InIcuLocaleId) : Name(std::move(InName)), IcuLocaleId(std::move(InIcuLocaleId)) {}

std::string FCulture::GetTwoLetterISOLanguageName() const { return IsInvariant() ? std::string() : NorvaIcu::LocaleOf(*this).getLanguage(); }
std::string FCulture::GetThreeLetterISOLanguageName() const { return IsInvariant() ? std::string() : NorvaIcu::LocaleOf(*this).getISO3Language(); }
std::string FCulture::GetRegion() const { return NorvaIcu::LocaleOf(*this).getCountry(); }
std::string FCulture::GetScript() const { return NorvaIcu::LocaleOf(*this).getScript(); }

namespace
{
const char* const InvariantDisplayName = "Invariant Language (Invariant Country)";

std::string DisplayNameIn(const FCulture& Culture, const icu::Locale& In)
{
	if (Culture.IsInvariant())
	{
		return InvariantDisplayName;
	}
	icu::UnicodeString Out;
	NorvaIcu::LocaleOf(Culture).getDisplayName(In, Out);
	return NorvaIcu::ToUtf8(Out);
}

bool IsInList(const char* const* List, const char* Code)
{
	for (; List && *List; ++List)
	{
		if (std::strcmp(*List, Code) == 0)
		{
			return true;
		}
	}
	return false;
}

bool IsKnownRegion(const char* Region)
{
	if (Region[0] == '\0')
	{
		return true;
	}
	if (std::strlen(Region) == 3 && Region[0] >= '0' && Region[0] <= '9')
	{
		return true; // UN M.49 area codes such as "419"
	}
	return IsInList(uloc_getISOCountries(), Region);
}

/** ICU id and canonical IETF name for a culture name, or false when it names no known language. */
bool Canonicalize(std::string_view Name, std::string& OutIcuId, std::string& OutName)
{
	if (Name.size() > 128)
	{
		return false;
	}
	std::string Tag(Name);
	for (char& C : Tag)
	{
		if (C == '_')
		{
			C = '-';
		}
		else if (C == '\0')
		{
			return false;
		}
	}
	char Buffer[ULOC_FULLNAME_CAPACITY] = {};
	int32_t Parsed = 0;
	UErrorCode Status = U_ZERO_ERROR;
	uloc_forLanguageTag(Tag.c_str(), Buffer, int32_t(sizeof(Buffer)), &Parsed, &Status);
	if (U_FAILURE(Status) || Status == U_STRING_NOT_TERMINATED_WARNING || Parsed != int32_t(Tag.size()))
	{
		return false;
	}
	// Canonical form maps retired codes to today's ones ("iw" -> "he").
	const icu::Locale Locale = icu::Locale::createCanonical(Buffer);
	if (Locale.isBogus() || Locale.getLanguage()[0] == '\0' || !IsInList(icu::Locale::getISOLanguages(), Locale.getLanguage()) ||
		!IsKnownRegion(Locale.getCountry()))
	{
		return false;
	}
	UErrorCode TagStatus = U_ZERO_ERROR;
	const std::string Canonical = Locale.toLanguageTag<std::string>(TagStatus);
	if (U_FAILURE(TagStatus) || Canonical.empty())
	{
		return false;
	}
	OutIcuId = Locale.getName();
	OutName = Canonical;
	return true;
}
} // namespace

std::string FCulture::GetNativeName() const { return DisplayNameIn(*this, NorvaIcu::LocaleOf(*this)); }
std::string FCulture::GetEnglishName() const { return DisplayNameIn(*this, icu::Locale::getEnglish()); }
std::string FCulture::GetDisplayName() const
{
	return DisplayNameIn(*this, NorvaIcu::LocaleOf(*FInternationalization::Get().GetCurrentLanguage()));
}

FInternationalization& FInternationalization::Get()
{
	static FInternationalization Instance;
	return Instance;
}

FInternationalization::FInternationalization()
{
	InvariantCulture = std::make_shared<FCulture>(std::string(), std::string());
	DefaultCulture = std::make_shared<FCulture>("en", "en");
	CulturesByName.emplace("en", DefaultCulture);
	CurrentLanguage = DefaultCulture;
	CurrentLocale = DefaultCulture;
}

FCulturePtr FInternationalization::GetCultureByName(std::string_view Name)
{
	if (Name.empty())
	{
		return InvariantCulture;
	}
	std::string IcuId, Canonical;
	if (!Canonicalize(Name, IcuId, Canonical))
	{
		return nullptr;
	}
	std::lock_guard Lock(Mutex);
	FCultureRef& Slot = CulturesByName[Canonical];
	if (!Slot)
	{
		Slot = std::make_shared<FCulture>(Canonical, IcuId);
	}
	return Slot;
}

FCultureRef FInternationalization::GetCurrentLanguage() const
{
	std::lock_guard Lock(Mutex);
	return CurrentLanguage;
}

FCultureRef FInternationalization::GetCurrentLocale() const
{
	std::lock_guard Lock(Mutex);
	return CurrentLocale;
}

bool FInternationalization::SetCurrentCulture(std::string_view Name) { return SetCultures(Name, true, true); }
bool FInternationalization::SetCurrentLanguage(std::string_view Name) { return SetCultures(Name, true, false); }
bool FInternationalization::SetCurrentLocale(std::string_view Name) { return SetCultures(Name, false, true); }

bool FInternationalization::SetCultures(std::string_view Name, bool bLanguage, bool bLocale)
{
	const FCulturePtr Culture = GetCultureByName(Name);
	if (!Culture)
	{
		return false;
	}
	bool bChanged = false;
	{
		std::lock_guard Lock(Mutex);
		if (bLanguage && CurrentLanguage != Culture)
		{
			CurrentLanguage = Culture;
			bChanged = true;
		}
		if (bLocale && CurrentLocale != Culture)
		{
			CurrentLocale = Culture;
			bChanged = true;
		}
	}
	if (bChanged)
	{
		FTextLocalizationManager::Get().BumpTextRevision();
		CultureChangedEvent.Broadcast();
	}
	return true;
}
