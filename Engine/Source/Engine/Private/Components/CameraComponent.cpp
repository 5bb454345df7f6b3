/*
 * Fills a view from the camera component's own transform and lens settings, first turning the
 * component to the pawn's view rotation when that option is on and the owner is a pawn with a
 * controller.
 */
#include "Components/CameraComponent.h"

#include "GameFramework/Pawn.h"

UCameraComponent::UCameraComponent() = default;

void UCameraComponent::GetCameraView(float, FMinimalViewInfo& DesiredView)
{
	if (bUsePawnControlRotation)
	{
		const APawn* OwningPawn = Cast<APawn>(GetOwner());
		if (OwningPawn && OwningPawn->GetController())
		{
			const FRotator PawnViewRotation = OwningPawn->GetViewRotation();
			// An equal rotation is skipped, since setting it would recompute this component and
			// its children.
			if (!PawnViewRotation.Equals(GetComponentRotation()))
			{
				SetWorldRotation(PawnViewRotation);
			}
		}
	}
	DesiredView.Location = GetComponentLocation();
	DesiredView.Rotation = GetComponentRotation();
	DesiredView.FOV = FieldOfView;
	DesiredView.DesiredFOV = FieldOfView;
	DesiredView.AspectRatio = AspectRatio;
	DesiredView.bConstrainAspectRatio = bConstrainAspectRatio;
}
