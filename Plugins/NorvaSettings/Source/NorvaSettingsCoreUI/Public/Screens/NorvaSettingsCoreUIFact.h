#pragma once
// One line of facts under an item's description (a setting's default, its
// restart rule, a server override ...): an icon in a colour, then the text.

#include "CoreMinimal.h"
#include "Theme/NorvaSettingsCoreUIThemeTypes.h"
#include "NorvaSettingsCoreUIFact.generated.h"

USTRUCT(BlueprintType)
struct FNorvaSettingsCoreUIFact
{
	GENERATED_BODY()

	/** None draws no icon. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite) ENorvaSettingsCoreUIIcon Icon = ENorvaSettingsCoreUIIcon::None;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) ENorvaSettingsCoreUIColorRole IconColor = ENorvaSettingsCoreUIColorRole::TextMuted;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FText Text;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) ENorvaSettingsCoreUIColorRole TextColor = ENorvaSettingsCoreUIColorRole::Text;
	/** Moves to the front where the facts are joined into one line. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bLead = false;
};
