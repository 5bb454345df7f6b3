#pragma once
// A product whose settings screen the tests open and close by hand, with the
// showcase settings it reports, and a screen that covers the right of the view.

#include "CoreMinimal.h"
#include "Products/NorvaLabProduct.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "ShowpieceTestTypes.generated.h"

/** What the test product reports and was asked, process-wide (reset by the fixture). */
struct FShowpieceTestState
{
	static FShowpieceTestState& Get()
	{
		static FShowpieceTestState State;
		return State;
	}
	/** The product's settings screen is open. */
	bool bOpen = false;
	/** The index in Settings of the focused row; none when -1. */
	int32 Focused = -1;
	bool bMouseFocus = false;
	/** The showcase settings; their Value is the stored value. */
	TArray<FNorvaLabFocusedSetting> Settings;
	/** "Begin <tag> <value>" and "End <tag> <value>", in order. */
	TArray<FString> Calls;
};

UCLASS()
class UShowpieceTestProduct : public UNorvaLabProduct
{
	GENERATED_BODY()

public:
	FName GetProductId() const override { return "ShowpieceTest"; }
	FText GetDisplayName() const override { return INVTEXT("Showpiece Test"); }
	bool GetFocusedSetting(ULocalPlayer* Player, FNorvaLabFocusedSetting& OutSetting) const override
	{
		const FShowpieceTestState& State = FShowpieceTestState::Get();
		if (!State.bOpen)
		{
			return false;
		}
		OutSetting = State.Settings.IsValidIndex(State.Focused) ? State.Settings[State.Focused] : FNorvaLabFocusedSetting();
		OutSetting.bMouseFocus = State.Settings.IsValidIndex(State.Focused) && State.bMouseFocus;
		return true;
	}
	bool BeginCompare(ULocalPlayer* Player, FName SettingTag, const FString& ValueText) override
	{
		FShowpieceTestState::Get().Calls.Add(FString::Printf(TEXT("Begin %s %s"), *SettingTag.ToString(), *ValueText));
		return true;
	}
	void EndCompare(ULocalPlayer* Player, FName SettingTag, const FString& ValueText) override
	{
		FShowpieceTestState::Get().Calls.Add(FString::Printf(TEXT("End %s %s"), *SettingTag.ToString(), *ValueText));
	}
	void SaveValues(ULocalPlayer* Player, TMap<FName, FString>& OutValues) const override
	{
		for (const FNorvaLabFocusedSetting& Setting : FShowpieceTestState::Get().Settings)
		{
			OutValues.Add(Setting.Tag.GetTagName(), Setting.Value);
		}
	}
	void GetShowcaseSettings(ULocalPlayer* Player, TArray<FNorvaLabFocusedSetting>& InOutSettings) const override
	{
		InOutSettings.Append(FShowpieceTestState::Get().Settings);
	}
};

/** A plain screen standing in for the settings screen. */
UCLASS()
class UShowpieceTestScreen : public UNorvaSettingsCoreUIScreen
{
	GENERATED_BODY()
};

/** A screen whose content is a drawer over the right third of a 1920-wide view. */
UCLASS()
class UShowpieceTestDrawer : public UNorvaSettingsCoreUIScreen
{
	GENERATED_BODY()

public:
	TOptional<FSlateRect> GetContentRect() const override { return FSlateRect(1280.f, 0.f, 1920.f, 1080.f); }
};
