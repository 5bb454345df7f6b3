#pragma once
// The row tests' engine: the settings screens' module with the built-in
// collection and the first player's view, a theme with a sound for every
// role, and rows of any kind for a setting, shown one under another in a
// window.

#include "../UITestFixture.h"
#include "RowTestTypes.h"

#include "Blueprint/UserWidget.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Rows/NorvaSettingsRow.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "Theme/NorvaSettingsCoreUITheme.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"
#include "UObject/StrongObjectPtr.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SBoxWidgets.h"
#include "Widgets/SWindow.h"

class FRowTest : public FSettingsUITest
{
protected:
	void SetUp() override
	{
		FSettingsUITest::SetUp();
		ASSERT_TRUE(Start());
		Settings = UNorvaSettingsSubsystem::Get(GameInstance()->GetFirstGamePlayer());
		ASSERT_TRUE(Settings && Settings->GetPlayerView());
		Theme.Reset(NewObject<UNorvaSettingsCoreUITheme>());
		for (FSlateSound* Sound : {&Theme->Sounds.Navigate, &Theme->Sounds.Change, &Theme->Sounds.Accept, &Theme->Sounds.Error})
		{
			*Sound = FSlateSound(NewObject<URowTestSound>(Theme.Get()));
		}
		UNorvaSettingsCoreUIThemeSubsystem::Get()->SetTheme(Theme.Get());
	}
	void TearDown() override
	{
		Held.Empty();
		if (Window)
		{
			FSlateApplication::Get().RequestDestroyWindow(Window.ToSharedRef());
			Window.Reset();
		}
		Theme.Reset();
		FSettingsUITest::TearDown();
	}

	FNorvaSettingsPlayerView& View() const { return *Settings->GetPlayerView(); }
	UNorvaSetting* Find(const FGameplayTag& Tag) const { return View().FindSetting(Tag); }
	FString Value(const FGameplayTag& Tag) const
	{
		FString Text;
		View().GetValue(Find(Tag), Text);
		return Text;
	}

	/** A row of the class for the setting, made and initialised as the settings list makes its rows. */
	template <class TRow>
	TRow* MakeRow(const FGameplayTag& Tag, bool bEditLive = false, bool bApplyLive = false)
	{
		TRow* Row = CreateWidget<TRow>(GameInstance(), TRow::StaticClass());
		Held.Add(TStrongObjectPtr<UObject>(Row));
		if constexpr (std::is_base_of_v<UNorvaSettingsSettingRow, TRow>)
		{
			UNorvaSetting* Setting = Find(Tag);
			EXPECT_NE(Setting, nullptr) << Tag.ToString();
			Row->SetShownSetting(Setting);
		}
		FNorvaSettingsRowContext Context;
		Context.PlayerSettings = Settings;
		Context.bEditLive = bEditLive;
		Context.bApplyLive = bApplyLive;
		Row->InitRow(Context);
		return Row;
	}

	/** The rows one under another, each Width wide, in a window of Size. */
	void ShowColumn(const TArray<UWidget*>& Widgets, float Width = 900.f, const FVector2D& Size = FVector2D(1000.0, 800.0))
	{
		TSharedRef<SVerticalBox> Column = SNew(SVerticalBox);
		for (UWidget* Widget : Widgets)
		{
			SVerticalBox::FSlot& Slot = Column->AddSlot();
			Slot.SetAutoHeight();
			Slot.SetPadding(FMargin(0.f, 0.f, 0.f, 2.f));
			Slot[SNew(SBox).WidthOverride(Width)[Widget->TakeWidget()]];
		}
		Window = SNew(SWindow).ClientSize(Size)[SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top).Padding(FMargin(24.f))[Column]];
		FSlateApplication::Get().AddWindow(Window.ToSharedRef());
		FSlateApplication::Get().Tick(0.f);
	}

	/** The roles of the sounds played since the last call, in order. */
	TArray<FString> TakeSounds()
	{
		TArray<FString> Roles;
		for (const FSlatePlayedSound& Played : FSlateApplication::Get().GetPlayedSounds())
		{
			const FNorvaSettingsCoreUISounds& S = Theme->Sounds;
			Roles.Add(Played.Sound == S.Navigate ? "Navigate"
					: Played.Sound == S.Change   ? "Change"
					: Played.Sound == S.Accept   ? "Accept"
					: Played.Sound == S.Error    ? "Error"
												 : "Other");
		}
		FSlateApplication::Get().ClearPlayedSounds();
		// The theme drops a role's repeat within 0.04 s.
		Clock->Advance(0.1);
		return Roles;
	}

	/** The texts of the facts, in order. */
	template <class TRow>
	static TArray<FString> FactTexts(const TRow* Row)
	{
		TArray<FNorvaSettingsCoreUIFact> Facts;
		Row->CollectFacts(Facts);
		TArray<FString> Texts;
		for (const FNorvaSettingsCoreUIFact& Fact : Facts)
		{
			Texts.Add(Fact.Text.ToString());
		}
		return Texts;
	}

	UNorvaSettingsSubsystem* Settings = nullptr;
	TStrongObjectPtr<UNorvaSettingsCoreUITheme> Theme;
	TArray<TStrongObjectPtr<UObject>> Held;
	TSharedPtr<SWindow> Window;
};
