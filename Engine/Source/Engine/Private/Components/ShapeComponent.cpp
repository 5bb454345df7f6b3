/*
 * Adds nothing to its base here but a default constructor.
 */
#include "Components/ShapeComponent.h"

UShapeComponent::UShapeComponent() = default;
