#pragma once
// Helpers the theme tests share: field-by-field comparison of themes, the
// setup problems a block of code reports, and an engine with the theme
// subsystem and the shared UI preferences in a project of its own.

#include "Engine/GameInstance.h"
#include "EngineLoop.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/IConsoleManager.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "NorvaSettingsCoreUIPreferences.h"
#include "NorvaSettingsCoreUISettings.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"
#include "Theme/NorvaSettingsCoreUITheme.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"

#include <gtest/gtest.h>

namespace ThemeTesting
{
/** The names of the reflected theme fields whose values differ. */
inline TArray<FString> DifferingFields(const UNorvaSettingsCoreUITheme& A, const UNorvaSettingsCoreUITheme& B)
{
	TArray<FString> Names;
	for (FProperty* Property : TFieldRange<FProperty>(UNorvaSettingsCoreUITheme::StaticClass()))
	{
		if (!Property->Identical_InContainer(&A, &B))
		{
			Names.Add(Property->GetName());
		}
	}
	return Names;
}

/** A theme's fields as text, to see that nothing changed. */
inline FString Snapshot(const UNorvaSettingsCoreUITheme& Theme)
{
	FString Text;
	for (FProperty* Property : TFieldRange<FProperty>(UNorvaSettingsCoreUITheme::StaticClass()))
	{
		Text += Property->GetName() + "=" + Property->ExportTextValue(Property->ContainerPtrToValuePtr<void>(&Theme)) + "\n";
	}
	return Text;
}

inline UNorvaSettingsCoreUITheme* NewTheme()
{
	return NewObject<UNorvaSettingsCoreUITheme>(GetTransientPackage(), UNorvaSettingsCoreUITheme::StaticClass(), NAME_None, RF_Transient);
}

/** Collects the setup problems reported while it lives (also ones reported before in the run). */
class FProblems
{
public:
	FProblems() { Capture.Begin(); }
	~FProblems() { Capture.End(); }
	const TArray<FNorvaSettingsCoreSetupProblem>& Get() const { return Capture.Problems; }
	int32 Num() const { return Capture.Problems.Num(); }
	FString Message(int32 Index) const { return Capture.Problems[Index].Message.ToString(); }
	FString Fix(int32 Index) const { return Capture.Problems[Index].Fix.ToString(); }
	int32 Severity(int32 Index) const { return Capture.Problems[Index].Severity; }

private:
	FNorvaSettingsCoreSetupProblemCapture Capture;
};

inline IConsoleVariable& Preference(const TCHAR* Name)
{
	NorvaSettingsCore::RegisterUIPreferences();
	IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(Name, false);
	check(Variable);
	return *Variable;
}

/** The shared preferences as a new process has them: every layer set by a test removed. */
inline void ResetPreferences()
{
	for (const TCHAR* Name : {TEXT("norva.ui.theme"), TEXT("norva.ui.motion"), TEXT("norva.ui.contrast")})
	{
		for (const EConsoleVariableFlags Layer : {ECVF_SetByConsole, ECVF_SetByGameOverride, ECVF_SetByCode})
		{
			Preference(Name).Unset(Layer);
		}
	}
}

/** Slate for one test. */
struct FScopedSlate
{
	FScopedSlate() { FSlateApplication::Create(); }
	~FScopedSlate() { FSlateApplication::Shutdown(); }
	FScopedSlate(const FScopedSlate&) = delete;
	FScopedSlate& operator=(const FScopedSlate&) = delete;
};

/** The project settings' fields the tests change, put back when it goes. */
class FScopedSettings
{
public:
	FScopedSettings() : Settings(*GetMutableDefault<UNorvaSettingsCoreUISettings>())
	{
		ThemeSource = Settings.ThemeSource;
		ThemePreset = Settings.ThemePreset;
		Theme = Settings.Theme;
		Layout = Settings.Layout;
		Density = Settings.Density;
		TemplateClasses = Settings.TemplateClasses;
	}
	~FScopedSettings()
	{
		Settings.ThemeSource = ThemeSource;
		Settings.ThemePreset = ThemePreset;
		Settings.Theme = Theme;
		Settings.Layout = Layout;
		Settings.Density = Density;
		Settings.TemplateClasses = TemplateClasses;
	}
	UNorvaSettingsCoreUISettings* operator->() { return &Settings; }

private:
	UNorvaSettingsCoreUISettings& Settings;
	ENorvaSettingsCoreUIThemeSource ThemeSource;
	FName ThemePreset;
	TSoftObjectPtr<UNorvaSettingsCoreUITheme> Theme;
	FName Layout;
	ENorvaSettingsCoreUIDensity Density;
	TMap<FName, TSoftClassPtr<UUserWidget>> TemplateClasses;
};

/** A project, the shared preferences at their defaults and (on StartEngine) an engine with its theme subsystem. */
class FThemeEngineTest : public ::testing::Test
{
protected:
	void SetUp() override { ResetPreferences(); }
	void TearDown() override
	{
		Loop.Exit();
		ResetPreferences();
		EngineTestState::Reset();
	}

	UNorvaSettingsCoreUIThemeSubsystem* StartEngine()
	{
		EXPECT_TRUE(Loop.Init());
		return UNorvaSettingsCoreUIThemeSubsystem::Get();
	}

	FScopedTestProject Project;
	FScopedSettings Settings;
	FEngineLoop Loop;
};
} // namespace ThemeTesting
