/*
 * Supplies the extension and widget classes for the extension tests; events pass through Write
 * into one static log that a test points at its own array.
 */
#pragma once
// A user-widget extension that logs what its widget tells it.

#include "Blueprint/UserWidget.h"
#include "Extensions/UserWidgetExtension.h"
#include "UMGExtensionTestTypes.generated.h"

UCLASS()
class UTestLoggingExtension : public UUserWidgetExtension
{
	GENERATED_BODY()

public:
	// Shared by all instances, so events of several extensions land in one list in call order;
	// while null, they are dropped.
	static inline TArray<FString>* Log = nullptr;
	void Initialize() override { Write("Initialize"); }
	void PreConstruct(bool bIsDesignTime) override { Write(bIsDesignTime ? "PreConstruct(design)" : "PreConstruct"); }
	void Construct() override { Write("Construct"); }
	void Destruct() override { Write("Destruct"); }

private:
	void Write(const char* Event)
	{
		if (Log)
		{
			Log->Add(FString(Event));
		}
	}
};

// Overrides nothing; it is a second class for lookups to tell apart.
UCLASS()
class UTestOtherExtension : public UUserWidgetExtension
{
	GENERATED_BODY()
};

UCLASS()
class UTestExtendedWidget : public UUserWidget
{
	GENERATED_BODY()
};
