/*
 * Describes event firings as records, keeps a short list of them per player and decides which
 * events count as background. MakePinsFromParameters turns an event's parameter block into named
 * pins with readable values, and FNorvaLabPlayerRecords::Add stores the record newest first,
 * merging repeats into one entry. Merging compares first pin values as text, so a change to
 * FormatPinValue also changes what counts as a repeat. The background list comes from the
 * plug-in's configuration, unless a test has set its own.
 */
#include "Events/NorvaLabEventRecord.h"

#include "NorvaLabBackgroundEvents.h"

#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "UObject/EnumProperty.h"
#include "UObject/UnrealType.h"

namespace
{
/** How far apart two firings with the same first value may be to count as one. */
constexpr double QuickRepeatSeconds = 1.5;

bool SameFirstValue(const FString& A, const FString& B) { return A.Equals(B, ESearchCase::IgnoreCase); }

void AddMergedFirstValue(TArray<FString>& Values, const FString& Value)
{
	if (Value.IsEmpty())
	{
		return;
	}
	for (const FString& Existing : Values)
	{
		if (SameFirstValue(Existing, Value))
		{
			return;
		}
	}
	Values.Add(Value);
}

/** "%f", then trailing zeros removed while one fractional digit stays (1.0, 0.25). */
FString TrimmedFloat(double Value)
{
	FString Text = FString::Printf(TEXT("%f"), Value);
	const int32 Dot = Text.Find(TEXT("."));
	if (Dot == INDEX_NONE)
	{
		return Text;
	}
	int32 End = Text.Len();
	// Dot + 2 is the length that still holds one digit after the dot: 2.500000 is cut to 2.5,
	// while 3.000000 stops at 3.0. Six decimals are printed, so 0.0000001 becomes 0.0.
	while (End > Dot + 2 && Text[End - 1] == '0')
	{
		--End;
	}
	return Text.Left(End);
}

TOptional<TArray<FString>>& BackgroundOverride()
{
	// Optional, so that a test can set an empty list (nothing is background), which differs from
	// no override.
	static TOptional<TArray<FString>> Override;
	return Override;
}
} // namespace

// ---------------------------------------------------------------------------
// The record

const FNorvaLabPin* FNorvaLabEventRecord::FindPin(FName PinName) const
{
	return Pins.FindByPredicate([PinName](const FNorvaLabPin& Pin) { return Pin.Name == PinName; });
}

FString FNorvaLabEventRecord::GetFirstPinValue() const { return Pins.IsEmpty() ? FString() : Pins[0].Value; }

bool FNorvaLabEventRecord::IsBackground() const { return NorvaLabBackgroundEvents::Matches(NorvaLabBackgroundEvents::Get(), Owner, Member); }

// Owner, Member and Serial stay, so the entry keeps its identity while its pins, time, frame and
// source become the newest firing's. Count grows by one whatever the newcomer's own count is, and
// MergedFirstValues gathers the differing first values that the pins no longer show.
void FNorvaLabEventRecord::MergeFrom(const FNorvaLabEventRecord& Newcomer)
{
	++Count;
	Pins = Newcomer.Pins;
	Time = Newcomer.Time;
	FrameNumber = Newcomer.FrameNumber;
	Source = Newcomer.Source;
	AddMergedFirstValue(MergedFirstValues, Newcomer.GetFirstPinValue());
}

// The returned reference leads into Records, so the next Add can make it stale; copy the record to
// keep it.
FNorvaLabEventRecord& FNorvaLabPlayerRecords::Add(const FNorvaLabEventRecord& Record)
{
	// One record per event and frame: an event fired once per changed setting shows once.
	for (FNorvaLabEventRecord& Stored : Records)
	{
		// The list is newest first, so a record from another frame ends the search. Within the
		// frame the pin values are not compared.
		if (Stored.FrameNumber != Record.FrameNumber)
		{
			break;
		}
		if (Stored.Owner == Record.Owner && Stored.Member == Record.Member)
		{
			Stored.MergeFrom(Record);
			return Stored;
		}
	}
	if (!Records.IsEmpty())
	{
		FNorvaLabEventRecord& Newest = Records[0];
		// Time moves on with a merge, so the gap is measured from the last firing: with equal
		// first values, firings at 10.0, 11.2 and 12.4 become one entry with Count 3, though the
		// last is 2.4 seconds after the first.
		if (Newest.Owner == Record.Owner && Newest.Member == Record.Member && SameFirstValue(Newest.GetFirstPinValue(), Record.GetFirstPinValue()) &&
			Record.Time - Newest.Time <= QuickRepeatSeconds)
		{
			Newest.MergeFrom(Record);
			return Newest;
		}
	}
	Records.Insert(Record, 0);
	FNorvaLabEventRecord& Inserted = Records[0];
	Inserted.Count = 1;
	Inserted.Serial = NextSerial++;
	Inserted.MergedFirstValues.Reset();
	AddMergedFirstValue(Inserted.MergedFirstValues, Inserted.GetFirstPinValue());
	if (Records.Num() > MaxRecords)
	{
		Records.SetNum(MaxRecords);
	}
	// Read afresh, as SetNum may have moved the elements and left Inserted stale.
	return Records[0];
}

// ---------------------------------------------------------------------------
// Pins

ENorvaLabPinFamily NorvaLab::GetPinFamily(const FProperty* Property)
{
	if (CastField<FBoolProperty>(Property))
	{
		return ENorvaLabPinFamily::Boolean;
	}
	if (const FNumericProperty* Numeric = CastField<FNumericProperty>(Property))
	{
		return Numeric->IsFloatingPoint() ? ENorvaLabPinFamily::Float : ENorvaLabPinFamily::Integer;
	}
	if (CastField<FEnumProperty>(Property))
	{
		return ENorvaLabPinFamily::Integer;
	}
	if (CastField<FStrProperty>(Property))
	{
		return ENorvaLabPinFamily::String;
	}
	if (CastField<FTextProperty>(Property))
	{
		return ENorvaLabPinFamily::Text;
	}
	if (CastField<FNameProperty>(Property))
	{
		return ENorvaLabPinFamily::Name;
	}
	if (CastField<FStructProperty>(Property))
	{
		return ENorvaLabPinFamily::Struct;
	}
	if (CastField<FObjectPropertyBase>(Property))
	{
		return ENorvaLabPinFamily::Object;
	}
	if (CastField<FMulticastDelegateProperty>(Property) || CastField<FDelegateProperty>(Property))
	{
		return ENorvaLabPinFamily::Delegate;
	}
	// Arrays, maps, sets and other kinds land here, which fits their value: FormatPinValue exports
	// it as text.
	return ENorvaLabPinFamily::String;
}

FString NorvaLab::FormatPinValue(const FProperty* Property, const void* Value)
{
	if (!Property || !Value)
	{
		return FString();
	}
	if (const FBoolProperty* Bool = CastField<FBoolProperty>(Property))
	{
		return Bool->GetPropertyValue(Value) ? TEXT("true") : TEXT("false");
	}
	if (const FEnumProperty* EnumProperty = CastField<FEnumProperty>(Property))
	{
		const int64 Number = EnumProperty->GetUnderlyingProperty()->GetSignedIntPropertyValue(Value);
		if (const UEnum* Enum = EnumProperty->GetEnum())
		{
			return Enum->GetNameStringByValue(Number);
		}
		return FString::Printf(TEXT("%lld"), static_cast<long long>(Number));
	}
	if (const FNumericProperty* Numeric = CastField<FNumericProperty>(Property))
	{
		// A byte property can carry an enum, so this comes before the plain number; otherwise the
		// pin would show 2 instead of the entry's name.
		if (const UEnum* Enum = Numeric->GetIntPropertyEnum())
		{
			return Enum->GetNameStringByValue(Numeric->GetSignedIntPropertyValue(Value));
		}
		if (Numeric->IsFloatingPoint())
		{
			return TrimmedFloat(Numeric->GetFloatingPointPropertyValue(Value));
		}
		if (Numeric->IsSigned())
		{
			return FString::Printf(TEXT("%lld"), static_cast<long long>(Numeric->GetSignedIntPropertyValue(Value)));
		}
		return FString::Printf(TEXT("%llu"), static_cast<unsigned long long>(Numeric->GetUnsignedIntPropertyValue(Value)));
	}
	if (const FStrProperty* String = CastField<FStrProperty>(Property))
	{
		// The quotes make an empty string visible. They also make its pin value non-empty, so it
		// counts as a merged first value, while an empty text does not.
		return FString::Printf(TEXT("\"%s\""), *String->GetPropertyValue(Value));
	}
	if (const FTextProperty* Text = CastField<FTextProperty>(Property))
	{
		return Text->GetPropertyValue(Value).ToString();
	}
	if (const FNameProperty* Name = CastField<FNameProperty>(Property))
	{
		return Name->GetPropertyValue(Value).ToString();
	}
	if (const FObjectPropertyBase* Object = CastField<FObjectPropertyBase>(Property))
	{
		const UObject* Referenced = Object->GetObjectPropertyValue(Value);
		return Referenced ? Referenced->GetName() : FString(TEXT("None"));
	}
	// A gameplay tag shows as its bare name, A.B, where the general export below would give
	// (TagName="A.B").
	if (const FStructProperty* Struct = CastField<FStructProperty>(Property); Struct && Struct->Struct && Struct->Struct->GetFName() == FName("GameplayTag"))
	{
		if (const FNameProperty* TagName = FindFProperty<FNameProperty>(Struct->Struct, FName("TagName")))
		{
			return TagName->GetPropertyValue_InContainer(Value).ToString();
		}
	}
	return Property->ExportTextValue(Value);
}

void NorvaLab::MakePinsFromParameters(const UFunction* Signature, const void* Parameters, TArray<FNorvaLabPin>& OutPins)
{
	if (!Signature)
	{
		return;
	}
	for (TFieldIterator<FProperty> It(Signature); It; ++It)
	{
		const FProperty* Parameter = *It;
		// A function's property list holds the parameters first and then its locals, so the first
		// property of another sort ends the loop.
		if (!Parameter->HasAnyPropertyFlags(CPF_Parm))
		{
			break;
		}
		if (Parameter->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			continue;
		}
		FNorvaLabPin& Pin = OutPins.AddDefaulted_GetRef();
		Pin.Name = Parameter->GetFName();
		Pin.Family = GetPinFamily(Parameter);
		// Without a parameter block the pins still carry name and family and just lack values.
		Pin.Value = Parameters ? FormatPinValue(Parameter, Parameter->ContainerPtrToValuePtr<void>(Parameters)) : FString();
		Pin.bInput = false;
	}
}

// ---------------------------------------------------------------------------
// Background events

TArray<FString> NorvaLabBackgroundEvents::ReadList(const FString& ConfigDir)
{
	TArray<FString> List;
	if (!GConfig)
	{
		return List;
	}
	FString Filename;
	if (!FConfigCacheIni::LoadGlobalIniFile(Filename, TEXT("NorvaLab"), nullptr, true, *ConfigDir))
	{
		return List;
	}
	TArray<FString> Entries;
	GConfig->GetArray("Events", "Background", Entries, Filename);
	for (const FString& Entry : Entries)
	{
		FString Trimmed = Entry.TrimStartAndEnd();
		if (!Trimmed.IsEmpty())
		{
			List.Add(MoveTemp(Trimmed));
		}
	}
	return List;
}

bool NorvaLabBackgroundEvents::Matches(const TArray<FString>& List, FName Owner, FName Member)
{
	if (List.IsEmpty())
	{
		return false;
	}
	const FString MemberName = Member.ToString();
	// An entry OnChanged covers that member on any owner, while Settings.OnChanged covers it on
	// Settings alone.
	const FString Dotted = Owner.ToString() + TEXT(".") + MemberName;
	for (const FString& Entry : List)
	{
		if (Entry.Equals(MemberName, ESearchCase::IgnoreCase) || Entry.Equals(Dotted, ESearchCase::IgnoreCase))
		{
			return true;
		}
	}
	return false;
}

const TArray<FString>& NorvaLabBackgroundEvents::Get()
{
	if (BackgroundOverride().IsSet())
	{
		return BackgroundOverride().GetValue();
	}
	// Kept until the process ends: an event may still be recorded while an engine shuts down at exit.
	static const TArray<FString>& List = *new TArray<FString>(ReadList(FPaths::Combine(FPaths::ProjectPluginsDir(), TEXT("NorvaLab"), TEXT("Config"))));
	return List;
}

void NorvaLabBackgroundEvents::OverrideForTesting(const TArray<FString>* List)
{
	if (List)
	{
		BackgroundOverride() = *List;
	}
	else
	{
		BackgroundOverride().Reset();
	}
}
