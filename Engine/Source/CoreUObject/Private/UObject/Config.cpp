// Config properties: loaded into (and saved from) objects through GConfig,
// from the section named by the class path in the class's config file.
#include "ObjectInternals.h"

#include "Misc/ConfigCacheIni.h"
#include "Misc/OutputDevice.h"
#include "Misc/Paths.h"
#include "Misc/StringUtils.h"

#include <charconv>
#include <cmath>

using namespace NorvaUObject;

bool NorvaUObject::ClassHasConfigProperties(const UClass* Class)
{
	if (!Class)
	{
		return false;
	}
	for (const FProperty* P : Class->GetPropertiesIncludingSuper())
	{
		if (P->HasAnyPropertyFlags(CPF_Config))
		{
			return true;
		}
	}
	return false;
}

void NorvaUObject::CopyConfigProperties(UObject* Dest, const UObject* Source, const UClass* Class)
{
	for (const FProperty* P : Class->GetPropertiesIncludingSuper())
	{
		if (P->HasAnyPropertyFlags(CPF_Config))
		{
			P->CopyCompleteValue_InContainer(Dest, Source);
		}
	}
}

namespace
{
/** Forwards import problems to the log with the file and section they came from. */
class FConfigImportErrors final : public FOutputDevice
{
public:
	FConfigImportErrors(const FString& InSection, const FString& InFile) : Section(InSection), File(InFile) {}
	void Serialize(const char* Text, ELogVerbosity::Type, const FName&) override
	{
		UE_LOG(LogConfig, Warning, "[%s] in %s: %s", Section.c_str(), File.c_str(), Text);
	}

private:
	const FString& Section;
	const FString& File;
};

/**
 * A float or double as the engine writes one into a config file: printf's
 * fixed form, six decimals ("60.000000"). A value six decimals would change
 * (too small, or more digits than that) gets as many as it needs, so that
 * saving never changes a setting.
 */
template <class T>
FString ConfigNumberText(T Value)
{
	if (!std::isfinite(Value))
	{
		return StringUtils::SanitizeFloat(Value, 0); // "nan", "inf", "-inf", as property text has them
	}
	FString Text = StringUtils::FormatFixed(double(Value), 6);
	T Back = T(0);
	const std::from_chars_result Read = std::from_chars(Text.data(), Text.data() + Text.size(), Back);
	return Read.ec == std::errc() && Back == Value ? Text : StringUtils::SanitizeFloat(Value, 6);
}

/** A value's text in a config file: floats in the engine's fixed form, everything else as property text. */
FString ConfigText(const FProperty* Property, const void* Value)
{
	if (CastField<FFloatProperty>(Property))
	{
		return ConfigNumberText(*static_cast<const float*>(Value));
	}
	if (CastField<FDoubleProperty>(Property))
	{
		return ConfigNumberText(*static_cast<const double*>(Value));
	}
	return Property->ExportTextValue(Value);
}

/** The section of a property: the object's class, or the declaring class for global config. */
FString SectionFor(const UClass* ObjectClass, const FProperty* Property)
{
	if (Property->HasAnyPropertyFlags(CPF_GlobalConfig))
	{
		if (const UClass* Owner = Property->GetOwnerClass())
		{
			return Owner->GetPathName();
		}
	}
	return ObjectClass->GetPathName();
}
} // namespace

FString UClass::GetConfigName() const
{
	const FString Name = ClassConfigName.ToString();
	struct FGlobal
	{
		const char* Base;
		const FString* Key;
	};
	const FGlobal Globals[] = {
		{"Engine", &GEngineIni}, {"Game", &GGameIni}, {"Input", &GInputIni}, {"GameUserSettings", &GGameUserSettingsIni}, {"Scalability", &GScalabilityIni}};
	for (const FGlobal& G : Globals)
	{
		if (StringUtils::EqualsIgnoreCase(Name, G.Base))
		{
			return G.Key->empty() ? Name : *G.Key;
		}
	}
	return Name;
}

void UObject::LoadConfig(UClass* ConfigClass, const TCHAR* Filename, uint32 PropagationFlags, FProperty* PropertyToLoad)
{
	(void)PropagationFlags;
	const UClass* Class = ConfigClass ? ConfigClass : GetClass();
	if (!Class || !Class->HasAnyClassFlags(CLASS_Config) || !GConfig)
	{
		return;
	}
	const FString File = Filename && *Filename ? FString(Filename) : Class->GetConfigName();
	for (FProperty* Property : Class->GetPropertiesIncludingSuper())
	{
		if (!Property->HasAnyPropertyFlags(CPF_Config) || (PropertyToLoad && Property != PropertyToLoad))
		{
			continue;
		}
		const FString Section = SectionFor(Class, Property);
		FConfigImportErrors Errors(Section, File);
		void* Value = Property->ContainerPtrToValuePtr<void>(this);
		const FString Key = Property->GetName();
		if (const FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property))
		{
			// The file's entries ("Key=" and "+Key=" lines) replace the array as a whole.
			TArray<FString> Entries;
			if (GConfig->GetArray(Section, Key, Entries, File) <= 0)
			{
				continue;
			}
			FScriptArrayHelper Helper(ArrayProperty, Value);
			Helper.EmptyValues();
			for (const FString& Entry : Entries)
			{
				const int32 Index = Helper.AddValue();
				if (!ArrayProperty->Inner->ImportTextValue(Entry, Helper.GetRawPtr(Index), this, PPF_None, &Errors))
				{
					Helper.RemoveValues(Index, 1); // a bad entry is reported and left out
				}
			}
			continue;
		}
		FString Text;
		if (GConfig->GetString(Section, Key, Text, File))
		{
			Property->ImportTextValue(Text, Value, this, PPF_None, &Errors);
		}
	}
}

void UObject::SaveConfig(EPropertyFlags Flags, const TCHAR* Filename)
{
	const UClass* Class = GetClass();
	if (!Class || !Class->HasAnyClassFlags(CLASS_Config) || !GConfig)
	{
		return;
	}
	const FString File = Filename && *Filename ? FString(Filename) : Class->GetConfigName();
	for (const FProperty* Property : Class->GetPropertiesIncludingSuper())
	{
		if (!Property->HasAnyPropertyFlags(CPF_Config) || !Property->HasAnyPropertyFlags(Flags))
		{
			continue;
		}
		const FString Section = SectionFor(Class, Property);
		const void* Value = Property->ContainerPtrToValuePtr<void>(this);
		if (const FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property))
		{
			FScriptArrayHelper Helper(ArrayProperty, Value);
			TArray<FString> Entries;
			for (int32 I = 0; I < Helper.Num(); ++I)
			{
				Entries.push_back(ConfigText(ArrayProperty->Inner.get(), Helper.GetRawPtr(I)));
			}
			GConfig->SetArray(Section, Property->GetName(), Entries, File);
		}
		else
		{
			GConfig->SetString(Section, Property->GetName(), ConfigText(Property, Value), File);
		}
	}
	GConfig->Flush(false, File);
}

FString UObject::GetDefaultConfigFilename() const
{
	const FString Name = ClassPrivate ? ClassPrivate->ClassConfigName.ToString() : FString("Engine");
	return FPaths::Combine(FPaths::ProjectConfigDir(), "Default" + Name + ".ini");
}

FString UObject::GetConfigFilename() const { return ClassPrivate ? ClassPrivate->GetConfigName() : FString(); }
