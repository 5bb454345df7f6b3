#pragma once
// A small template of the base's building blocks (a column with content,
// the detail part shown through a portal, both keyboard places), one that
// a script adjusts, and one without a beside place.

#include "Components/Panels.h"
#include "Templates/NorvaSettingsCoreUITemplate.h"
#include "Widgets/NorvaSettingsCoreUIPortal.h"
#include "TemplateTestTypes.generated.h"

UCLASS()
class UTestTemplate : public UNorvaSettingsCoreUITemplate
{
	GENERATED_BODY()

public:
	void BuildDefaultWidgetTree() override;
	FName GetLayoutId() const override { return FName("Test"); }
	ENorvaSettingsCoreUIDensity GetPreferredDensity() const override { return ENorvaSettingsCoreUIDensity::Compact; }

	UNamedSlot* BackdropSlotForTest() const { return BackdropSlot; }

	UPROPERTY(Transient) USizeBox* DetailHolder = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIPortal* DetailPortal = nullptr;
	bool bBeside = true;

protected:
	FNorvaSettingsCoreUITemplateTraits MakeDefaultTraits(const FNorvaSettingsCoreUITemplateContext& InContext) const override;
};

/** Stands in for a script subclass that dims its backdrop and counts its arrangements. */
UCLASS()
class UTestScriptedTemplate : public UTestTemplate
{
	GENERATED_BODY()

public:
	UFUNCTION(ScriptOverride = ReceiveGetTraits)
	FNorvaSettingsCoreUITemplateTraits ScriptGetTraits(const FNorvaSettingsCoreUITemplateContext& InContext,
		const FNorvaSettingsCoreUITemplateTraits& Traits) const;
	UFUNCTION(ScriptOverride = ReceiveArrange)
	void ScriptArrange(const FNorvaSettingsCoreUITemplateContext& InContext) { Arranged.Add(InContext.bKeyboard); }

	TArray<bool> Arranged;
};

UCLASS()
class UTestUnderOnlyTemplate : public UTestTemplate
{
	GENERATED_BODY()

public:
	UTestUnderOnlyTemplate() { bBeside = false; }
};
