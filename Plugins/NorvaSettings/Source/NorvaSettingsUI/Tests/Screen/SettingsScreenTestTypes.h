#pragma once
// A settings screen that changes a second setting from inside its own
// refresh, the way a binding that writes another value would.

#include "Screen/NorvaSettingsScreen.h"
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
