#pragma once
// Theme changes for any user widget, also one that is not the framework's:
// the widget implements the theme-aware interface and/or listens through a
// theme listener extension (UNorvaSettingsCoreUIThemeLibrary::ListenToTheme).
// A widget that was off screen during changes hears of them once, when it is
// constructed again.

#include "CoreMinimal.h"
#include "Extensions/UserWidgetExtension.h"
#include "Theme/NorvaSettingsCoreUIThemeView.h"
#include "UObject/Interface.h"
#include "NorvaSettingsCoreUIThemeListener.generated.h"

UINTERFACE(MinimalAPI)
class UNorvaSettingsCoreUIThemeAware : public UInterface
{
	GENERATED_BODY()
};

class INorvaSettingsCoreUIThemeAware
{
	GENERATED_BODY()

public:
	/** The code implementation of OnNorvaThemeChanged. */
	virtual void OnNorvaThemeChanged_Implementation() {}

	/**
	 * The event OnNorvaThemeChanged: a reflected function of that name on the
	 * object's class (its Blueprint implementation) runs when there is one,
	 * else the code implementation.
	 */
	static void Execute_OnNorvaThemeChanged(UObject* Object);
};

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FNorvaSettingsCoreUIOnThemeListenerChanged);

UCLASS()
class UNorvaSettingsCoreUIThemeListenerExtension : public UUserWidgetExtension
{
	GENERATED_BODY()

public:
	UPROPERTY(BlueprintAssignable)
	FNorvaSettingsCoreUIOnThemeListenerChanged OnThemeChanged;

	void PreConstruct(bool bIsDesignTime) override;
	void Construct() override;
	void Destruct() override;

private:
	/** Tells the widget (theme-aware interface first) and the listeners. */
	void Notify();

	FNorvaSettingsCoreUIThemeBinding ThemeBinding;
	/** The subsystem's generation at the last notification. */
	int32 LastGeneration = 0;
	bool bWasConstructed = false;
};
