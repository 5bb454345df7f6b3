#pragma once
// Reflected types of BindingScopeChecksTests.cpp.

#include "Bindings/NorvaSettingBindingBases.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Internationalization/Internationalization.h"
#include "Internationalization/TextLocalizationManager.h"
#include "UObject/Object.h"
#include "BindingScopeChecksTestTypes.generated.h"

/** An engine binding whose four descriptive answers the test sets. */
UCLASS()
class UBindingScopeChecksTestBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()

public:
	/** Empty: the base's answer. */
	FText TargetName;
	TSubclassOf<UNorvaSetting> RequiredClass;
	bool bProvidesOptions = false;
	bool bPerPlayer = false;

	FText GetTargetName() const override { return TargetName.IsEmpty() ? UNorvaSettingEngineBinding::GetTargetName() : TargetName; }
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override { return RequiredClass; }
	bool ProvidesOptions() const override { return bProvidesOptions; }
	bool IsPerPlayer() const override { return bPerPlayer; }
};

/** A game's own choice kind: a binding that works with choices accepts it. */
UCLASS()
class UBindingScopeChecksTestChoice : public UNorvaSettingChoice
{
	GENERATED_BODY()
};

/** A kind that gives no kind name: messages name it by its class. */
UCLASS()
class UBindingScopeChecksTestUnnamedKind : public UNorvaSettingToggle
{
	GENERATED_BODY()

public:
	FText GetKindName() const override { return FText::GetEmpty(); }
};
