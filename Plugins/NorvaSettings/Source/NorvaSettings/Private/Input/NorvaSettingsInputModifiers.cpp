/*
 * Applies player settings to input values: sensitivity scales them, invert flips axes, and the
 * stick modifier applies dead zones and a response curve. Each modifier keeps one read record per
 * setting, which finds the player's view through the input and caches the result until the
 * settings change count moves. The values then go through the shared shaping functions, which the
 * player view's stick shape is also meant for. Boolean inputs pass through unchanged. Each
 * modifier also lists the tags it reads, so other code can tell which settings are in use.
 */
#include "Input/NorvaSettingsInputModifiers.h"

#include "EnhancedPlayerInput.h"
#include "Input/NorvaSettingsPlayerSettingsSource.h"
#include "Engine/LocalPlayer.h"
#include "InputAction.h"
#include "Definitions/NorvaSetting.h"
#include "Definitions/NorvaSettingKinds.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Definitions/NorvaSettingsValueText.h"

namespace
{
constexpr EPropertyFlags InstanceEdit = CPF_Edit | CPF_DisableEditOnTemplate | CPF_BlueprintVisible;

/** The value with each axis scaled; the axes its type does not have stay 0. */
FInputActionValue Scaled(const FInputActionValue& Value, double Fx, double Fy, double Fz)
{
	const FVector& V = Value.GetAxis3D();
	return FInputActionValue(Value.GetValueType(), FVector(V.X * Fx, V.Y * Fy, V.Z * Fz));
}
} // namespace

namespace NorvaSettingsInput
{
// Invalid tags mean that no setting was chosen, so they stay out of the list.
void AddUsedTag(TArray<FGameplayTag>& InOutTags, const FGameplayTag& Tag)
{
	if (Tag.IsValid())
	{
		InOutTags.AddUnique(Tag);
	}
}
} // namespace NorvaSettingsInput

// Setting reads ------------------------------------------------------------------

bool FNorvaSettingsSettingRead::Read(
	const UEnhancedPlayerInput* PlayerInput, const FGameplayTag& InTag, const UClass* RequiredKind, const UObject* ProblemContext)
{
	// Runs for each evaluated input value, so the costly lookup is cached. A record serves one
	// setting: the required kind is not part of the cache key, so a caller must pass the same kind
	// each time.
	ULocalPlayer* Player = NorvaSettingsInput::GetLocalPlayerOf(PlayerInput);
	if (!Player || !InTag.IsValid())
	{
		return false;
	}
	const TSharedPtr<INorvaSettingsPlayerSettingsSource> Found = NorvaSettingsInput::FindPlayerSettings(Player);
	const TSharedPtr<INorvaSettingsPlayerSettingsSource> Cached = Subsystem.Pin();
	// A different player, settings source or tag makes the cached result meaningless. Pinning the
	// weak pointer also catches a source that has since been destroyed.
	if (LocalPlayer.Get() != Player || !Cached || Cached != Found || Tag != InTag)
	{
		LocalPlayer = Player;
		Subsystem = Found;
		Tag = InTag;
		bCacheValid = false;
	}
	const FNorvaSettingsPlayerView* View = Found ? Found->GetPlayerView() : nullptr;
	if (!View)
	{
		return false;
	}
	const int32 Counter = Found->GetSettingsChangeCount();
	// Same change count, same answer. This covers failures too, so a missing setting is looked up
	// and reported once per change rather than once per frame.
	if (bCacheValid && Counter == ChangeCount)
	{
		return bResult;
	}
	ChangeCount = Counter;
	bCacheValid = true;
	bHasNumber = false;
	// ValueText is not cleared here, so after a failed read it can still hold older text; use it
	// only when Read returned true.
	bResult = false;

	const UNorvaSetting* Setting = View->FindSetting(InTag);
	FString Value;
	if (Setting && RequiredKind && Setting->IsA(RequiredKind) && View->GetValue(Setting, Value))
	{
		ValueText = Value;
		if (Setting->IsA<UNorvaSettingToggle>())
		{
			bool bOn = false;
			// A toggle reads as 1 when on, and as 0 when off or when its text cannot be parsed.
			NumericValue = NorvaSettings::ParseBoolText(Value, bOn) && bOn ? 1.0 : 0.0;
			bHasNumber = true;
		}
		else
		{
			double Number = 0.0;
			// A setting without a numeric value still counts as read; ReadNumber then fails while
			// Read succeeds.
			bHasNumber = Setting->GetNumericValue(Value, Number);
			NumericValue = bHasNumber ? Number : 0.0;
		}
		bResult = true;
		return true;
	}

	// The class default object supplies the kind's display name for the message, without needing
	// an instance.
	const UNorvaSetting* KindDefaults = RequiredKind ? Cast<UNorvaSetting>(RequiredKind->GetDefaultObject(true)) : nullptr;
	NorvaSettingsCore::ReportSetupProblem(ProblemContext, EMessageSeverity::Warning,
		FText::Format(NSLOCTEXT("NorvaSettingsModifierSettingReader", "MissingSetting",
						  "Norva Settings: an input modifier or trigger reads the setting {0}, but the collection in use has no {1} with "
						  "that tag, so it lets the input through unchanged."),
			FText::FromString(InTag.ToString()), KindDefaults ? KindDefaults->GetKindName() : FText::FromString("setting")),
		NSLOCTEXT("NorvaSettingsModifierSettingReader", "MissingSettingFix",
			"Set the tag to a setting of the collection (Norva.Settings.Controls.* in the built-in library), or add the setting."));
	return false;
}

bool FNorvaSettingsSettingRead::ReadNumber(const UEnhancedPlayerInput* PlayerInput, const FGameplayTag& InTag, const UClass* RequiredKind,
	const UObject* ProblemContext, double& OutNumber)
{
	if (Read(PlayerInput, InTag, RequiredKind, ProblemContext) && bHasNumber)
	{
		OutNumber = NumericValue;
		return true;
	}
	return false;
}

// Sensitivity --------------------------------------------------------------------

UNorvaSettingsSensitivityModifier::UNorvaSettingsSensitivityModifier()
	: SettingTag(NorvaSettingsTags::Controls_MouseSensitivity)
	, VerticalSettingTag(NorvaSettingsTags::Controls_MouseVerticalSensitivity)
	, AimSettingTag(NorvaSettingsTags::Controls_MouseAimSensitivity)
{
}

FInputActionValue UNorvaSettingsSensitivityModifier::ModifyRaw(const UEnhancedPlayerInput* PlayerInput, FInputActionValue CurrentValue, float)
{
	double Overall = 0.0;
	// Without the overall sensitivity the value passes unchanged, and the vertical and aim
	// settings are not applied either.
	if (CurrentValue.GetValueType() == EInputActionValueType::Boolean ||
		!OverallRead.ReadNumber(PlayerInput, SettingTag, UNorvaSettingSlider::StaticClass(), this, Overall))
	{
		return CurrentValue;
	}
	double Fx = Overall * AxisMultipliers.X;
	double Fy = Overall * AxisMultipliers.Y;
	double Fz = Overall * AxisMultipliers.Z;
	double Vertical = 1.0;
	// The vertical setting is a factor on top of the overall one. With overall 2, vertical 0.5 and
	// multipliers of 1, X is scaled by 2 and Y by 1.
	if (VerticalRead.ReadNumber(PlayerInput, VerticalSettingTag, UNorvaSettingSlider::StaticClass(), this, Vertical))
	{
		Fy *= Vertical;
	}
	if (AimAction)
	{
		// PlayerInput cannot be null here, because the overall read above fails without one.
		const FInputActionInstance* Aim = PlayerInput->FindActionInstanceData(AimAction);
		double AimShare = 1.0;
		// The aim share counts only while the aim action is triggered, and its setting is not read
		// at other times. A share of 0.5 halves all three axes.
		if (Aim && Aim->GetTriggerEvent() == ETriggerEvent::Triggered &&
			AimRead.ReadNumber(PlayerInput, AimSettingTag, UNorvaSettingSlider::StaticClass(), this, AimShare))
		{
			Fx *= AimShare;
			Fy *= AimShare;
			Fz *= AimShare;
		}
	}
	return Scaled(CurrentValue, Fx, Fy, Fz);
}

void UNorvaSettingsSensitivityModifier::GetUsedSettingTags(TArray<FGameplayTag>& InOutTags) const
{
	NorvaSettingsInput::AddUsedTag(InOutTags, SettingTag);
	NorvaSettingsInput::AddUsedTag(InOutTags, VerticalSettingTag);
	// Matches ModifyRaw, which reads the aim setting only when an aim action is set.
	if (AimAction)
	{
		NorvaSettingsInput::AddUsedTag(InOutTags, AimSettingTag);
	}
}

// Invert -------------------------------------------------------------------------

UNorvaSettingsInvertModifier::UNorvaSettingsInvertModifier()
	: InvertYTag(NorvaSettingsTags::Controls_InvertLookY)
{
}

FInputActionValue UNorvaSettingsInvertModifier::ModifyRaw(const UEnhancedPlayerInput* PlayerInput, FInputActionValue CurrentValue, float)
{
	if (CurrentValue.GetValueType() == EInputActionValueType::Boolean)
	{
		return CurrentValue;
	}
	// An unset tag, a failed read and a toggle that is off all give 1, which leaves the axis as it
	// is. Each axis has its own record because a record caches a single tag.
	const auto Factor = [&](FNorvaSettingsSettingRead& Record, const FGameplayTag& Tag) {
		double On = 0.0;
		return Record.ReadNumber(PlayerInput, Tag, UNorvaSettingToggle::StaticClass(), this, On) && On != 0.0 ? -1.0 : 1.0;
	};
	const double Fx = Factor(ReadX, InvertXTag);
	const double Fy = Factor(ReadY, InvertYTag);
	const double Fz = Factor(ReadZ, InvertZTag);
	return Scaled(CurrentValue, Fx, Fy, Fz);
}

void UNorvaSettingsInvertModifier::GetUsedSettingTags(TArray<FGameplayTag>& InOutTags) const
{
	NorvaSettingsInput::AddUsedTag(InOutTags, InvertXTag);
	NorvaSettingsInput::AddUsedTag(InOutTags, InvertYTag);
	NorvaSettingsInput::AddUsedTag(InOutTags, InvertZTag);
}

// Stick --------------------------------------------------------------------------

UNorvaSettingsStickModifier::UNorvaSettingsStickModifier()
	: DeadZoneTag(NorvaSettingsTags::Controls_MoveDeadZone)
	, OuterDeadZoneTag(NorvaSettingsTags::Controls_MoveOuterDeadZone)
{
}

FInputActionValue UNorvaSettingsStickModifier::ModifyRaw(const UEnhancedPlayerInput* PlayerInput, FInputActionValue CurrentValue, float)
{
	const EInputActionValueType Type = CurrentValue.GetValueType();
	if (Type == EInputActionValueType::Boolean)
	{
		return CurrentValue;
	}
	FNorvaSettingsStickShape Shape;
	double Number = 0.0;
	// Unlike the sensitivity, a failed read does not skip the shaping: it falls back to an inner
	// dead zone of 0.2, no outer one and a linear curve. GetStickShape repeats these defaults, so
	// change both together.
	Shape.InnerDeadZone = DeadZoneRead.ReadNumber(PlayerInput, DeadZoneTag, UNorvaSettingSlider::StaticClass(), this, Number) ? float(Number) : 0.2f;
	Shape.OuterDeadZone = OuterRead.ReadNumber(PlayerInput, OuterDeadZoneTag, UNorvaSettingSlider::StaticClass(), this, Number) ? float(Number) : 0.0f;
	Shape.CurveExponent = CurveRead.Read(PlayerInput, CurveTag, UNorvaSettingChoice::StaticClass(), this)
		? NorvaSettings::CurveExponentOf(CurveRead.ValueText)
		: 1.0f;

	const FVector& V = CurrentValue.GetAxis3D();
	if (Type == EInputActionValueType::Axis1D)
	{
		const float X = float(V.X);
		// Shaping works on the magnitude, so the sign is put back afterwards: with the defaults,
		// -0.6 becomes -0.5.
		const float Shaped = NorvaSettings::ShapeMagnitude(FMath::Abs(X), Shape);
		return FInputActionValue(Type, FVector(X < 0.0f ? -Shaped : Shaped, 0.0, 0.0));
	}
	const float X = float(V.X);
	const float Y = float(V.Y);
	const float Z = Type == EInputActionValueType::Axis3D ? float(V.Z) : 0.0f;
	const float Length = FMath::Sqrt(X * X + Y * Y + Z * Z);
	// Avoids dividing by a length near zero; the negated test also turns a NaN length into a zero
	// value.
	if (!(Length >= 0.000001f))
	{
		return FInputActionValue(Type, FVector::ZeroVector);
	}
	// Scales the whole vector by its length, which keeps the direction. With the defaults, (0.36,
	// 0.48) has length 0.6, is shaped to 0.5 and becomes (0.3, 0.4). Shaping each axis alone would
	// bend diagonals towards an axis.
	const float Scale = NorvaSettings::ShapeMagnitude(Length, Shape) / Length;
	return FInputActionValue(Type, FVector(X * Scale, Y * Scale, Z * Scale));
}

void UNorvaSettingsStickModifier::GetUsedSettingTags(TArray<FGameplayTag>& InOutTags) const
{
	NorvaSettingsInput::AddUsedTag(InOutTags, DeadZoneTag);
	NorvaSettingsInput::AddUsedTag(InOutTags, OuterDeadZoneTag);
	NorvaSettingsInput::AddUsedTag(InOutTags, CurveTag);
}

// Shaping ------------------------------------------------------------------------

namespace NorvaSettings
{
float ShapeMagnitude(float Magnitude, const FNorvaSettingsStickShape& Shape)
{
	// NaN inputs count as 0 (clamping alone would pass them through).
	const auto Clamp01 = [](float Value) { return Value >= 0.0f ? FMath::Min(Value, 1.0f) : 0.0f; };
	const float M = Clamp01(FMath::Abs(Magnitude));
	const float Inner = Clamp01(Shape.InnerDeadZone);
	// The outer dead zone is measured inwards from full tilt, so 0.1 means that 0.9 already counts
	// as full.
	const float Limit = Clamp01(1.0f - Shape.OuterDeadZone);
	// When the two zones meet or overlap, no range is left to stretch and the division below could
	// be by zero. The result becomes a step: with inner 0.6 and outer 0.5, 0.59 gives 0 and 0.6
	// gives 1.
	if (!(Limit > Inner))
	{
		return M >= Inner && M > 0.0f ? 1.0f : 0.0f;
	}
	// Stretches the range between the zones to 0..1. With inner 0.2 and outer 0.1, a magnitude of
	// 0.55 gives 0.35 / 0.7 = 0.5, and an exponent of 2 then makes it 0.25.
	const float T = Clamp01((M - Inner) / (Limit - Inner));
	if (Shape.CurveExponent == 1.0f)
	{
		return T;
	}
	// Keeps the exponent positive; a zero, negative or NaN exponent becomes 0.01.
	const float Exponent = Shape.CurveExponent >= 0.01f ? Shape.CurveExponent : 0.01f;
	return FMath::Pow(T, Exponent);
}

// Two-axis form of the scaling in the stick modifier's ModifyRaw; keep the two in step so both
// give the same result.
FVector2D ShapeStick(const FVector2D& Value, const FNorvaSettingsStickShape& Shape)
{
	const float X = float(Value.X);
	const float Y = float(Value.Y);
	const float Length = FMath::Sqrt(X * X + Y * Y);
	if (!(Length >= 0.000001f))
	{
		return FVector2D(0.0, 0.0);
	}
	const float Scale = ShapeMagnitude(Length, Shape) / Length;
	return FVector2D(X * Scale, Y * Scale);
}

// Higher exponents soften small tilts more: an input of 0.5 gives about 0.35 for Low, 0.25 for
// Medium and 0.125 for High. Any other text is linear.
float CurveExponentOf(const FString& OptionText)
{
	const FString Trimmed = OptionText.TrimStartAndEnd();
	if (Trimmed.Equals(TEXT("Low"), ESearchCase::IgnoreCase))
	{
		return 1.5f;
	}
	if (Trimmed.Equals(TEXT("Medium"), ESearchCase::IgnoreCase))
	{
		return 2.0f;
	}
	return Trimmed.Equals(TEXT("High"), ESearchCase::IgnoreCase) ? 3.0f : 1.0f;
}
} // namespace NorvaSettings

// The player view's stick shape ----------------------------------------------------

FNorvaSettingsStickShape FNorvaSettingsPlayerView::GetStickShape(
	const FGameplayTag& DeadZoneTag, const FGameplayTag& OuterDeadZoneTag, const FGameplayTag& CurveTag) const
{
	// Uses the same fallbacks as the stick modifier, so the shape returned here agrees with what
	// the input does when settings are missing.
	FNorvaSettingsStickShape Shape;
	double Number = 0.0;
	Shape.InnerDeadZone = GetNumericValue(DeadZoneTag, Number) ? float(Number) : 0.2f;
	Shape.OuterDeadZone = GetNumericValue(OuterDeadZoneTag, Number) ? float(Number) : 0.0f;
	Shape.CurveExponent = 1.0f;
	FString Curve;
	if (const UNorvaSetting* CurveSetting = CurveTag.IsValid() ? FindSetting(CurveTag) : nullptr; CurveSetting && GetValue(CurveSetting, Curve))
	{
		Shape.CurveExponent = NorvaSettings::CurveExponentOf(Curve);
	}
	return Shape;
}
