// What a screen reader is told of a widget: its custom accessible text, only
// while it is on screen and set to tell it.
#include "Components/Spacer.h"
#include "Framework/Application/SlateApplication.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

TEST(UMGAccessibility, AWidgetTellsItsCustomTextOnlyWhileBuilt)
{
	FSlateApplication::Create();
	USpacer* Widget = NewObject<USpacer>(GetTransientPackage());
	Widget->AddToRoot();
	Widget->SetAccessibleText(FText::FromString("Volume"));
	Widget->AccessibleBehavior = ESlateAccessibleBehavior::Custom;
	EXPECT_TRUE(Widget->GetAccessibleText().IsEmpty()) << "no Slate widget yet";
	const TSharedRef<SWidget> Slate = Widget->TakeWidget();
	EXPECT_EQ(Widget->GetAccessibleText().ToString(), "Volume");
	for (const ESlateAccessibleBehavior Behavior :
		{ESlateAccessibleBehavior::NotAccessible, ESlateAccessibleBehavior::Auto, ESlateAccessibleBehavior::Summary, ESlateAccessibleBehavior::ToolTip})
	{
		Widget->AccessibleBehavior = Behavior;
		EXPECT_TRUE(Widget->GetAccessibleText().IsEmpty()) << int32(Behavior);
	}
	Widget->RemoveFromRoot();
	FSlateApplication::Shutdown();
}
