#pragma once
// UMG's spelling of Slate types.

#include "CoreMinimal.h"
#include "Layout/Visibility.h"
#include "UObject/Object.h"
#include "SlateWrapperTypes.generated.h"

UENUM(BlueprintType)
enum class ESlateVisibility : uint8
{
	Visible,
	Collapsed,
	Hidden,
	HitTestInvisible UMETA(DisplayName = "Not Hit-Testable (Self & All Children)"),
	SelfHitTestInvisible UMETA(DisplayName = "Not Hit-Testable (Self Only)"),
};

UENUM(BlueprintType)
enum class ESlateSizeRule : uint8
{
	Automatic,
	Fill,
};

/** What a screen reader is told of a widget. */
UENUM(BlueprintType)
enum class ESlateAccessibleBehavior : uint8
{
	NotAccessible,
	Auto,
	Summary,
	Custom,
	ToolTip,
};

/** A slot's size rule and fill weight. */
struct FSlateChildSize
{
	FSlateChildSize() = default;
	explicit FSlateChildSize(ESlateSizeRule InRule) : SizeRule(InRule) {}
	float Value = 1.f;
	ESlateSizeRule SizeRule = ESlateSizeRule::Fill;
};

namespace UWidgetConvert
{
EVisibility ConvertVisibility(ESlateVisibility Visibility);
ESlateVisibility ConvertVisibility(EVisibility Visibility);
} // namespace UWidgetConvert
