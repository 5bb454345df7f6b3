#pragma once
// A settings screen that changes a second setting from inside its own
// refresh, the way a binding that writes another value would.

#include "Screen/NorvaSettingsScreen.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Templates/UnrealTemplate.h"
#include "SettingsScreenTestTypes.generated.h"

UCLASS()
class USettingsScreenEchoTestScreen : public UNorvaSettingsScreen
{
	GENERATED_BODY()

public:
	/** Runs inside every full refresh. */
	void RefreshPendingCounter() override
	{
		Super::RefreshPendingCounter();
		if (Echo)
		{
			TFunction<void()> Once = MoveTemp(Echo);
			Echo = nullptr;
			Once();
		}
	}
	TFunction<void()> Echo;
};

/** A settings screen that, first shown, opens a dialog over itself at once. */
UCLASS()
class USettingsScreenCoveredTestScreen : public UNorvaSettingsScreen
{
	GENERATED_BODY()

public:
	void OnShown() override
	{
		Super::OnShown();
		if (!bCovered)
		{
			bCovered = true;
			if (UNorvaSettingsCoreUIStackSubsystem* Screens = GetStack())
			{
				Screens->ShowDialog(FNorvaSettingsCoreUIDialogOptions());
			}
		}
	}
	bool bCovered = false;
};

/** A settings screen that counts how often it builds its categories. */
UCLASS()
class USettingsScreenCountingTestScreen : public UNorvaSettingsScreen
{
	GENERATED_BODY()

public:
	void BuildCategories(TArray<FNorvaSettingsCoreUICategory>& OutCategories) override
	{
		++Builds;
		Super::BuildCategories(OutCategories);
	}
	int32 Builds = 0;
};
